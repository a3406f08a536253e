#!/usr/bin/env node
// Serves the game's web site on this machine only (127.0.0.1), compressed as a real host would
// (the Brotli file the build made beside a file where the browser takes Brotli, else gzip) and
// with the caching headers a real host must send (docs/web.md), for trying the game in a browser
// and for the browser tests:
// - an address carrying this build's version (`?v=...`) never changes: kept for a year,
//   `immutable`; one of another build is gone (404), never answered with this build's file;
// - anything else (the page, the service worker) is revalidated on every use (`no-cache`)
//   with an ETag, so an unchanged file costs a 304 and no body.
// Usage: node tools/web/serve.mjs SITE_DIR [--port N]   (port 0 picks a free one)
import { createHash } from "node:crypto";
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
  ".webmanifest": "application/manifest+json",
};
// Already compressed: sent as they are.
const STORED = new Set([".png", ".woff2", ".woff"]);

const YEAR = 365 * 24 * 3600;

// The build's version, as the site build wrote it into the page.
async function buildVersion(base) {
  const page = await readFile(join(base, "index.html"), "utf8").catch(() => "");
  return /"version":"([0-9a-f]+)"/.exec(page)?.[1] ?? null;
}

// Starts serving `root`; resolves to { server, url, close() }.
export function serve(root, { port = 0, host = "127.0.0.1", log = () => {} } = {}) {
  const base = resolve(root);
  const compressed = new Map(); // path -> { mtime, body }
  const tags = new Map(); // path -> { mtime, tag }
  const version = { mtime: -1, value: null };

  const server = createServer(async (req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path, asked;
    try {
      const url = new URL(req.url, "http://localhost");
      path = decodeURIComponent(url.pathname);
      asked = url.searchParams.get("v");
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
    let cache = "no-cache";
    if (asked !== null) {
      const page = await stat(join(base, "index.html")).catch(() => null);
      if (page && page.mtimeMs !== version.mtime) {
        // One read for every request that finds the page changed, all answered by it.
        version.mtime = page.mtimeMs;
        version.value = buildVersion(base);
      }
      const current = await version.value;
      if (asked !== current) {
        res.writeHead(404, { "Content-Type": "text/plain", "Cache-Control": "no-store" })
          .end("not in this build\n");
        log(`404 ${path}?v=${asked} (this build is ${current})`);
        return;
      }
      cache = `public, max-age=${YEAR}, immutable`;
    }
    const ext = extname(file).toLowerCase();
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Cache-Control": cache,
      "X-Content-Type-Options": "nosniff",
    };
    const raw = await readFile(file);
    let kept = tags.get(file);
    if (!kept || kept.mtime !== info.mtimeMs) {
      kept = { mtime: info.mtimeMs, tag: createHash("sha256").update(raw).digest("base64url").slice(0, 22) };
      tags.set(file, kept);
    }
    const accepts = req.headers["accept-encoding"] || "";
    const brotli = /\bbr\b/.test(accepts) && !STORED.has(ext) ? await readFile(file + ".br").catch(() => null) : null;
    let body = brotli || raw;
    const gzip = !brotli && /\bgzip\b/.test(accepts) && !STORED.has(ext);
    if (brotli) {
      headers["Content-Encoding"] = "br";
    } else if (gzip) {
      const kept = compressed.get(file);
      if (kept && kept.mtime === info.mtimeMs) {
        body = kept.body;
      } else {
        body = gzipSync(body, { level: 9 });
        compressed.set(file, { mtime: info.mtimeMs, body });
      }
      headers["Content-Encoding"] = "gzip";
    }
    if (!STORED.has(ext)) headers["Vary"] = "Accept-Encoding";
    // Each encoding is a representation of its own, with a tag of its own.
    headers["ETag"] = `"${kept.tag}${brotli ? "-br" : gzip ? "-gz" : ""}"`;
    const matches = (req.headers["if-none-match"] || "").split(",").map((t) => t.trim().replace(/^W\//, ""));
    if (matches.includes(headers["ETag"]) || matches.includes("*")) {
      delete headers["Content-Type"];
      res.writeHead(304, headers).end();
      log(`304 ${path}`);
      return;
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
