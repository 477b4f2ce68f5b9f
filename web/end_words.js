// What the page tells a visitor when the program has ended, by its exit code.
export function endWords(code, reason) {
  if (code === 0) return 'The demo has ended.';
  if (code === 255) return 'Stopped with Break.';
  if (code === 1 || code === 2) {
    const text = (reason ?? '').trim().replace(/\.$/, '');
    return `The demo could not start: ${text || 'no reason was given'}.`;
  }
  return `The demo stopped (code ${code}).`;
}
