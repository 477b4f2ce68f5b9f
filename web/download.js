// Hands the visitor a file the page made, as the browser's own download.
export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has read the blob long before this; then its memory goes.
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}
