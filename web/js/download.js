// Fetches a file of the game's folder whole, telling how many bytes have come so far.
export async function download(url, onBytes) {
  const response = await fetch(url, { credentials: "same-origin" });
  if (!response.ok) throw new Error(`cannot load ${url}: ${response.status} ${response.statusText}`);
  if (!response.body || !response.body.getReader) {
    const whole = await response.arrayBuffer();
    onBytes(whole.byteLength);
    return whole;
  }
  const reader = response.body.getReader();
  const parts = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    received += value.byteLength;
    onBytes(received);
  }
  const whole = new Uint8Array(received);
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.byteLength;
  }
  return whole.buffer;
}

// The loading bar: the bytes of every file against their sizes as built (the server may send
// them compressed, so the sizes it announces are not what arrives). The last stretch is for
// starting the game and drawing the title.
export class Progress {
  constructor(sizes, fill, bar) {
    this.sizes = sizes;
    this.done = {};
    this.fill = fill;
    this.bar = bar;
    this.total = Object.values(sizes).reduce((a, b) => a + b, 0) || 1;
  }

  report(name, bytes) {
    this.done[name] = Math.min(bytes, this.sizes[name] || bytes);
    const got = Object.values(this.done).reduce((a, b) => a + b, 0);
    this.show((0.9 * got) / this.total);
  }

  finish() {
    this.show(1);
  }

  show(fraction) {
    const percent = Math.round(Math.min(1, fraction) * 100);
    this.fill.style.width = percent + "%";
    this.bar.setAttribute("aria-valuenow", String(percent));
  }
}
