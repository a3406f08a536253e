#!/usr/bin/env node
// Serves the game's web site on this machine only (127.0.0.1), compressed as a real host would
// (the Brotli file the build made beside a file where the browser takes Brotli, else gzip),
// for trying the game in a browser and for the browser tests.
// Usage: node tools/web/serve.mjs SITE_DIR [--port N]   (port 0 picks a free one)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".otf": "font/otf",
  ".pack": "application/octet-stream",
};
// Already compressed: sent as they are.
const STORED = new Set([".png", ".woff2", ".woff"]);

// Starts serving `root`; resolves to { server, url, close() }.
export function serve(root, { port = 0, host = "127.0.0.1", log = () => {} } = {}) {
  const base = resolve(root);
  const compressed = new Map(); // path -> { mtime, body }

  const server = createServer(async (req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = resolve(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    let info;
    try {
      info = await stat(file);
      if (!info.isFile()) throw new Error("not a file");
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      log(`404 ${path}`);
      return;
    }
    const ext = extname(file).toLowerCase();
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    };
    const accepts = req.headers["accept-encoding"] || "";
    const brotli = /\bbr\b/.test(accepts) && !STORED.has(ext) ? await readFile(file + ".br").catch(() => null) : null;
    let body = brotli || (await readFile(file));
    const gzip = !brotli && /\bgzip\b/.test(accepts) && !STORED.has(ext);
    if (brotli) {
      headers["Content-Encoding"] = "br";
      headers["Vary"] = "Accept-Encoding";
    } else if (gzip) {
      const kept = compressed.get(file);
      if (kept && kept.mtime === info.mtimeMs) {
        body = kept.body;
      } else {
        body = gzipSync(body, { level: 9 });
        compressed.set(file, { mtime: info.mtimeMs, body });
      }
      headers["Content-Encoding"] = "gzip";
      headers["Vary"] = "Accept-Encoding";
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
    log(`200 ${path} ${body.length} bytes${brotli ? " (br)" : gzip ? " (gzip)" : ""}`);
  });

  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => {
      const url = `http://${host}:${server.address().port}/`;
      done({ server, url, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || "").href) {
  const args = process.argv.slice(2);
  const at = args.indexOf("--port");
  const port = at >= 0 ? Number(args[at + 1]) : 8080;
  const root = args.find((a, i) => !a.startsWith("--") && args[i - 1] !== "--port");
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node tools/web/serve.mjs SITE_DIR [--port N]");
    process.exit(2);
  }
  try {
    await stat(join(root, "index.html"));
  } catch {
    console.error(`serve: ${root} has no index.html (run make web first)`);
    process.exit(2);
  }
  const { url } = await serve(root, { port, log: (line) => console.log(line) });
  console.log(`Going Up is served at ${url} (Ctrl-C stops)`);
}
