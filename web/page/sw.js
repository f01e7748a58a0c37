// The offline copy: the build's files cached on the first visit, served from the cache afterwards, so a
// second visit starts at once, downloads nothing and plays without a connection.
"use strict";
const CACHE = "lumberlanes-@BUILD@";
// Fingerprinted files never change under their names: the copies the page just loaded into the browser's
// cache are the right ones, so the first visit downloads them once. The rest is asked again (a 304 when
// the host has not changed it).
const KEPT = ["@WASM@", "@GLUE@", "@LOADER@"];
const ASKED = ["./", "manifest.webmanifest", "icon-192.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    const kept = KEPT.map(function (f) { return new Request(f, { cache: "force-cache" }); });
    return cache.addAll(kept.concat(ASKED));
  }));
  self.skipWaiting();
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  // The page under any of its addresses (./, index.html, a query from the home screen) is the one page.
  const page = event.request.mode === "navigate" && /\/(index\.html)?$/.test(new URL(event.request.url).pathname);
  const request = page ? "./" : event.request;
  event.respondWith(caches.match(request, { ignoreSearch: true }).then(function (hit) {
    return hit || fetch(event.request);
  }));
});
