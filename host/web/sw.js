// The page's service worker: it keeps the files of the version it came with, so the game
// starts without a network after one visit. The list below is that version's (written in by
// the build); a new version is a new worker, which the browser installs beside this one and
// lets take over only when no page of the game is open any more: a page never gets files of
// two versions. The books are not here: they stay in IndexedDB, which no version touches.
'use strict';
var FILES = /*gv:files*/null;
var CACHE = 'grillvane-' + FILES.version;
var PAGE = new URL('./', self.location).href;

// Every file of this version that a page needs whatever scale its pictures are drawn at.
function shared() {
  var names = [FILES.code.js, FILES.code.wasm].concat(FILES.shell);
  FILES.packages.forEach(function (p) { if (p.scale === null) names.push(p.url); });
  return names;
}
var LISTED = new Set();
[FILES.code.js, FILES.code.wasm].concat(FILES.shell, FILES.packages.map(function (p) { return p.url; }))
  .forEach(function (name) { LISTED.add(new URL(name, self.location).href); });

// The scales of the pictures an older version kept: the scales this browser draws at.
var SCALED_PACKAGE = /\/(?:first|rest)-(\d+)x\.[0-9a-f]+\.pack$/;
function scalesKeptBefore() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('grillvane-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.open(name).then(function (cache) { return cache.keys(); });
    }));
  }).then(function (lists) {
    var scales = new Set();
    lists.forEach(function (requests) {
      requests.forEach(function (request) {
        var m = SCALED_PACKAGE.exec(new URL(request.url).pathname);
        if (m) scales.add(Number(m[1]));
      });
    });
    return scales;
  });
}

// The pictures of every scale the page fetched on this visit (they are in the HTTP cache), and
// for a new version the scales the older one kept; the other scales only when a page asks.
function keepPictures(cache) {
  return scalesKeptBefore().then(function (before) {
    return Promise.all(FILES.packages.filter(function (p) { return p.scale !== null; }).map(function (p) {
      var url = new URL(p.url, self.location).href;
      return fetch(url, { cache: 'only-if-cached', mode: 'same-origin' }).then(function (response) {
        return response.ok ? response : null;
      }, function () { return null; }).then(function (cached) {
        if (cached) return cache.put(url, cached);
        if (!before.has(p.scale)) return null;
        return fetch(url).then(function (response) {
          if (!response.ok) throw new Error(p.url + ' answered ' + response.status);
          return cache.put(url, response);
        });
      });
    }));
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // The page itself straight from the server (it names this version or it is not kept);
    // the hashed files may come from the HTTP cache, where the visit just put them.
    return fetch(PAGE, { cache: 'no-cache' }).then(function (response) {
      if (!response.ok) throw new Error('the page answered ' + response.status);
      return response.clone().text().then(function (text) {
        if (text.indexOf(FILES.version) < 0) throw new Error('the page on the server is of another version');
        return cache.put(PAGE, response);
      });
    }).then(function () {
      return cache.addAll(shared());
    }).then(function () {
      return keepPictures(cache);
    });
  }));
});

self.addEventListener('activate', function (event) {
  // Only now, with no page of an older version left, may the older files go.
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('grillvane-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

// A page of the older version that has written and closed its books lets this one take over
// at once (its "Restart"), instead of when the last page of the game closes.
self.addEventListener('message', function (event) {
  if (event.data === 'skip waiting') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  url.hash = '';
  var bare = url.origin + url.pathname;  // the page with ?automation is the same page
  if (request.mode === 'navigate' && (bare === PAGE || bare === PAGE + 'index.html')) {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(PAGE).then(function (page) { return page || fetch(request); });
    }));
    return;
  }
  if (!LISTED.has(bare)) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(bare).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        // The pictures of a scale the page comes to draw at are kept as they come.
        if (response.ok) cache.put(bare, response.clone());
        return response;
      });
    });
  }));
});
