// Loads the program: its script once, and its WebAssembly module compiled once while it downloads,
// the bytes counted as they arrive so that the page can show how far loading has come. A later
// start of the program (Start again) makes a new instance of the same compiled module.
const loadedScripts = new Map();
let compiled = null;  // The compiled module's promise, once asked for.

// Resolves once the classic script at `url` has run.
export function loadScript(url) {
  if (!loadedScripts.has(url)) {
    loadedScripts.set(url, new Promise((done, fail) => {
      const script = document.createElement('script');
      script.src = url;
      script.onload = done;
      script.onerror = () => {
        loadedScripts.delete(url);
        script.remove();
        fail(new Error(`${new URL(url, location.href).pathname} did not load`));
      };
      document.head.append(script);
    }));
  }
  return loadedScripts.get(url);
}

// The response for `url`, its body passing through a counter: `onBytes(total)` hears each part.
async function countedResponse(url, onBytes) {
  const response = await fetch(url, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${new URL(url, location.href).pathname}: HTTP ${response.status}`);
  if (!response.body) return response;
  const reader = response.body.getReader();
  let bytes = 0;
  const body = new ReadableStream({
    async pull(controller) {
      const { done, value } = await reader.read();
      if (done) {
        controller.close();
        return;
      }
      bytes += value.byteLength;
      onBytes(bytes);
      controller.enqueue(value);
    },
    cancel(reason) {
      return reader.cancel(reason);
    },
  });
  return new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
}

function compile(url, onBytes) {
  if (!compiled) {
    compiled = countedResponse(url, onBytes).then((response) => (WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(response)
      : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes))));
    compiled.catch(() => {
      compiled = null;  // The next start tries again.
    });
  }
  return compiled;
}

// The module's instantiateWasm hook: instantiates the module at `url` with the program's imports;
// `onBytes(total)` hears the download, `onError(error)` a failure.
export function moduleInstantiator(url, onBytes, onError) {
  return (imports, receiveInstance) => {
    compile(url, onBytes)
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module)))
      .catch(onError);
    return {};  // The instance comes later, through receiveInstance.
  };
}
