async function fetchFile(url) {
  const response = await fetch(url, { credentials: "same-origin" });
  if (!response.ok) throw new Error(`cannot load ${url}: ${response.status} ${response.statusText}`);
  return response;
}

const streams = () => typeof TransformStream === "function";

// The response's body as it arrives, telling how many bytes have come so far (and, with
// `onEnd`, when the last has).
function counted(response, onBytes, onEnd = () => {}) {
  let received = 0;
  return response.body.pipeThrough(
    new TransformStream({
      transform(chunk, controller) {
        received += chunk.byteLength;
        onBytes(received);
        controller.enqueue(chunk);
      },
      flush: onEnd,
    }),
  );
}

async function whole(response, onBytes) {
  if (!response.body || !streams()) {
    const bytes = await response.arrayBuffer();
    onBytes(bytes.byteLength);
    return bytes;
  }
  return new Response(counted(response, onBytes)).arrayBuffer();
}

// Fetches a file of the game's folder whole, telling how many bytes have come so far.
export async function download(url, onBytes) {
  return whole(await fetchFile(url), onBytes);
}

// Compiles a wasm module as its bytes arrive (still counted for the loading bar); where the
// browser cannot, or the host labels the file wrongly, from the whole download. `onDownloaded`
// hears when the last byte is in (or the download failed), before the compile ends.
export async function compileWhileDownloading(url, onBytes, onDownloaded = () => {}) {
  try {
    const response = await fetchFile(url);
    const wasmType = /^application\/wasm\b/.test(response.headers.get("Content-Type") || "");
    if (typeof WebAssembly.compileStreaming === "function" && wasmType && response.body && streams()) {
      const body = counted(response, onBytes, onDownloaded);
      return WebAssembly.compileStreaming(new Response(body, { headers: { "Content-Type": "application/wasm" } }));
    }
    const bytes = await whole(response, onBytes);
    onDownloaded();
    return WebAssembly.compile(bytes);
  } catch (why) {
    onDownloaded();
    throw why;
  }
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
