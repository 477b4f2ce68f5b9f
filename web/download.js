// Hands the visitor a file the page made, as the browser's own download, and remembers when, so
// that the page can tell a download list that took the keyboard (Firefox's opens with the focus)
// from the visitor leaving the window.
let lastDownload = -Infinity;

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  lastDownload = performance.now();
  link.click();
  link.remove();
  // The download has read the blob long before this; then its memory goes.
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

// Did a download start within the last `milliseconds`?
export function downloadedWithin(milliseconds) {
  return performance.now() - lastDownload <= milliseconds;
}
