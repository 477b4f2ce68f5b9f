// The built page served as scripts/web-serve.sh serves it (the same server, in this process), on
// 127.0.0.1 at a free port.
import { startPageServer } from '../../../scripts/web_server.mjs';

// Resolves to { url, port, close() } once the server listens.
export function servePage(folder) {
  return startPageServer({ root: folder, port: 0 });
}
