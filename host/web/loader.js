// The loader, written into index.html: it says what is missing when the browser cannot run the
// game, fetches what the first screen needs with a progress bar over its bytes, starts the game
// (grillvane.js, whose page.js takes over from there), and fetches the rest when the game asks.
// Every file comes from the list of this version (content-hashed names), never from another's.
(function () {
  'use strict';
  var files = JSON.parse(document.getElementById('gv-files').textContent);
  var screen = document.getElementById('loading');
  var bar = screen.querySelector('.bar > div');
  var status = screen.querySelector('.status');
  // The game's own WebGL settings: the context made here to check for WebGL is the one the
  // game takes over, so the browser's graphics start-up overlaps the download.
  var GL_ATTRIBUTES = { alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: true,
                        preserveDrawingBuffer: false, powerPreference: 'default', failIfMajorPerformanceCaveat: false };

  // The page's automation is there from the start; page.js fills it in once the game runs.
  var ready = {};
  window.grillvane = { ready: new Promise(function (resolve, reject) { ready.resolve = resolve; ready.reject = reject; }) };
  window.grillvane.ready.catch(function () {});  // a page that cannot start says so on its screen

  // `retry`: the fault may pass (a download), so the screen offers to try again.
  function fail(message, retry) {
    ready.reject(new Error(message));
    if (screen.dataset.state === 'failed') return;
    screen.dataset.state = 'failed';
    if (retry) screen.dataset.retry = '';
    screen.hidden = false;
    screen.querySelector('.problem').textContent = message;
    console.error('grillvane: ' + message);
  }
  screen.querySelector('button').addEventListener('click', function () { location.reload(); });

  // ---- the canvas and the scale of its pictures -----------------------------------------
  var DESIGN_W = 800, DESIGN_H = 480, MAX_ART_SCALE = 3;
  var PAINT_WAIT_MS = 500;  // the downloads wait for the loading screen's first paint, at most this long
  var automation = new URLSearchParams(location.search).has('automation');
  var canvas = document.getElementById('canvas');
  // In automation no phone is held upright: the notice the page shows from its first paint on
  // a phone held so is never there.
  if (automation) {
    var turn = document.getElementById('turn');
    turn.hidden = true;
    delete turn.dataset.undecided;
  }
  // The canvas's box is laid out by the page's style at 5:3, as large as the window holds it
  // (CSS pixels); its own pixels are that box at the screen's pixel ratio, in automation the
  // design size at that ratio.
  function canvasLayout() {
    var ratio = window.devicePixelRatio || 1;
    var box = canvas.getBoundingClientRect();
    var cssW = box.width, cssH = box.height;
    var boxW = automation ? DESIGN_W : cssW, boxH = automation ? DESIGN_H : cssH;
    return { cssW: cssW, cssH: cssH, ratio: ratio,
             width: Math.max(1, Math.round(boxW * ratio)), height: Math.max(1, Math.round(boxH * ratio)) };
  }
  // The scale of the art the game draws on that many pixels, worked out as the engine's
  // Director does: the letterboxed game's width in whole pixels over 800, then the smallest
  // scale the art is made at (1 to 3) at or above it.
  function artScaleFor(width, height) {
    var gameWidth = width * DESIGN_H > height * DESIGN_W ? Math.floor((height * DESIGN_W + DESIGN_H / 2) / DESIGN_H)
                                                         : width;
    return Math.min(MAX_ART_SCALE, Math.max(1, Math.ceil(gameWidth / DESIGN_W - 1e-3)));
  }
  // The scales from `s` outwards, the finer of two as near: the order in which the engine takes
  // another scale's picture where that scale's is missing.
  function scalesFrom(s) {
    var order = [s];
    for (var d = 1; d < MAX_ART_SCALE; ++d) {
      [s + d, s - d].forEach(function (t) { if (t >= 1 && t <= MAX_ART_SCALE) order.push(t); });
    }
    return order;
  }

  // The pictures come per scale (packages "<group>-<scale>x"), the rest in one package per
  // group for every scale. Only the pictures of the scale the canvas draws at are fetched.
  var firstLayout = canvasLayout();
  var scale = artScaleFor(firstLayout.width, firstLayout.height);
  // The canvas's pixels before it has a context: sized again later, WebGL makes its buffers anew.
  canvas.width = firstLayout.width;
  canvas.height = firstLayout.height;
  // Made before the loading screen's first paint: the browser's graphics are starting up for
  // that paint then anyway, while made later it would hold the painted page for the time it
  // takes (tens of milliseconds where WebGL is drawn in software).
  var gl = null;
  try { gl = canvas.getContext('webgl', GL_ATTRIBUTES); } catch (e) {}
  function shared(phase) {
    return files.packages.filter(function (p) { return p.phase === phase && p.scale === null; });
  }
  function ofScale(phase, s) {
    return files.packages.filter(function (p) { return p.phase === phase && p.scale === s; });
  }
  function sum(list) { return list.reduce(function (n, p) { return n + p.bytes; }, 0); }

  // ---- fetching with a count of the bytes -------------------------------------------------
  function opened(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ' answered ' + response.status);
      return response;
    });
  }
  // The body as a stream that counts what passes (decoded bytes, as the list gives sizes).
  function counted(response, onBytes) {
    var reader = response.body.getReader();
    return new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) { controller.close(); return; }
          onBytes(chunk.value.byteLength);
          controller.enqueue(chunk.value);
        });
      },
      cancel: function (reason) { return reader.cancel(reason); },
    });
  }
  function bytes(url, onBytes) {
    return opened(url).then(function (response) {
      return new Response(counted(response, onBytes)).arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }
  function fetchPackage(p, onBytes) {
    return bytes(p.url, onBytes).then(function (data) {
      if (data.byteLength !== p.bytes) throw new Error(p.url + ' came with ' + data.byteLength + ' bytes of ' + p.bytes);
      return { info: p, data: data };
    });
  }

  // ---- the first screen ---------------------------------------------------------------------
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the game: it has no WebAssembly. A recent browser can.');
    return;
  }
  var total = files.code.jsBytes + files.code.wasmBytes + sum(shared('first')) + sum(ofScale('first', scale));
  var received = 0, shownPercent = 0;
  function progress(n) {
    received += n;
    var percent = Math.min(100, Math.floor(received * 100 / total));
    if (percent > shownPercent) {  // a scale given up for another takes its bytes back: the bar never shrinks
      shownPercent = percent;
      bar.style.width = percent + '%';
      screen.setAttribute('aria-valuenow', String(percent));
    }
    if (received >= total) status.textContent = 'Lighting the grill…';
  }
  performance.mark('grillvane-loading');

  // The code is compiled as it streams in, from the response as fetched (so that the browser
  // may keep the compiled code beside the file); the bar counts a copy of the same bytes.
  function compileCode() {
    return opened(files.code.wasm).then(function (response) {
      if (!WebAssembly.compileStreaming) {
        return new Response(counted(response, progress)).arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
      }
      var tally = new Response(counted(response.clone(), progress)).arrayBuffer();
      return Promise.all([WebAssembly.compileStreaming(response), tally]).then(function (got) { return got[0]; });
    });
  }
  // The first screen's pictures of the scale the canvas draws at; where they do not come (an
  // offline start at a scale the service worker has not kept) those of the nearest scale that
  // do, which the engine draws stretched until the canvas's own come.
  function firstPictures() {
    var order = scalesFrom(scale).filter(function (s) { return ofScale('first', s).length > 0; });
    function attempt(i, firstError) {
      if (i >= order.length) return Promise.reject(firstError || new Error('no pictures are packed'));
      var list = ofScale('first', order[i]), counted = 0;
      if (i > 0) total += sum(list);
      return Promise.all(list.map(function (p) {
        return fetchPackage(p, function (n) { counted += n; progress(n); }).catch(function (error) {
          throw new Error(p.url + ' did not come (' + error.message + ')');
        });
      })).then(function (got) {
        scale = order[i];
        return got;
      }, function (error) {
        received -= counted;
        total -= sum(list);
        if (i + 1 < order.length) console.warn('grillvane: ' + error.message + '; the pictures of another scale stand in');
        return attempt(i + 1, firstError || error);
      });
    }
    return attempt(0, null);
  }
  // Nothing is fetched before the loading screen is on show: its first paint needs none of it,
  // and the bytes of the code would only share the link with the page itself. A page opened
  // behind another tab paints nothing: its downloads start a moment later.
  var painted = new Promise(function (resolve) {
    setTimeout(resolve, PAINT_WAIT_MS);
    if (typeof PerformanceObserver !== 'function') return;
    try {
      new PerformanceObserver(function (list, observer) {
        if (!list.getEntriesByName('first-contentful-paint').length) return;
        observer.disconnect();
        resolve();
      }).observe({ type: 'paint', buffered: true });
    } catch (e) {}  // a browser that times no paints waits the moment
  });
  var wasm = painted.then(compileCode);
  var glue = painted.then(function () { return bytes(files.code.js, progress); }).then(function (b) {
    return new TextDecoder().decode(b);
  });
  var firstPackages = painted.then(function () {
    return Promise.all([
      Promise.all(shared('first').map(function (p) { return fetchPackage(p, progress); })),
      firstPictures(),
    ]);
  }).then(function (got) { return got[0].concat(got[1]); });

  // ---- the books' code, compiled beside the downloads --------------------------------------
  // The browser compiles the code function by function as each is first called, on the thread
  // that calls it, and the compiled functions serve every instance of the module. The first
  // launch's books call the bulk of SQLite: a worker of their own runs that once on a database
  // in memory (gv_warm_books, on an instance with nothing behind its imports but a copy of
  // memory), so that the game's launch finds it compiled. Only a head start: where any of it
  // is missing the game compiles those functions itself, as before.
  function warmInWorker() {
    self.onmessage = function (e) {
      var job = e.data, memory = null;
      var imports = {};
      WebAssembly.Module.imports(job.module).forEach(function (entry) {
        var table = imports[entry.module] || (imports[entry.module] = {});
        if (entry.name === job.copy) {
          table[entry.name] = function (to, from, n) { new Uint8Array(memory.buffer).copyWithin(to, from, from + n); };
        } else {
          table[entry.name] = function () { return entry.name === job.grow ? 0 : -1; };  // nothing grows, every call fails
        }
      });
      WebAssembly.instantiate(job.module, imports).then(function (instance) {
        Object.keys(instance.exports).forEach(function (name) {
          if (instance.exports[name] instanceof WebAssembly.Memory) memory = instance.exports[name];
        });
        instance.exports[job.warm]();
      }).then(function () { self.postMessage(true); }, function (error) {
        self.postMessage(String(error && error.message || error));
      });
    };
  }
  // The exports' and the runtime's functions go by short names; the glue says which is which.
  function warmBooks(module, code) {
    var copy = /"([\w$]+)":_emscripten_memcpy_big\b/.exec(code);
    var grow = /"([\w$]+)":_emscripten_resize_heap\b/.exec(code);
    var warm = /Module\["_gv_warm_books"\]=Module\["asm"\]\["([\w$]+)"\]/.exec(code);
    if (!copy || !grow || !warm) {
      console.debug('grillvane: the books\' code is compiled as the game goes: the glue does not name gv_warm_books and its two helpers');
      return;
    }
    try {
      var worker = new Worker(URL.createObjectURL(new Blob(['(' + warmInWorker.toString() + ')()'],
                                                           { type: 'text/javascript' })));
      worker.onmessage = function (e) {
        worker.terminate();
        if (e.data === true) performance.mark('grillvane-books-warm');
        else console.debug('grillvane: the books\' code is compiled as the game goes: ' + e.data);
      };
      worker.postMessage({ module: module, copy: copy[1], grow: grow[1], warm: warm[1] });
    } catch (e) {}  // a browser that cannot post a module to a worker compiles as the game goes
  }
  Promise.all([wasm, glue]).then(function (got) { warmBooks(got[0], got[1]); }, function () {});

  // ---- later packages -----------------------------------------------------------------------
  // Fetched when the game asks (after its first frame): the rest of the art, then the sounds.
  // `arrived` is told of each package as it comes; `progress` of the bytes of the rest.
  var later = null;
  function fetchLater(arrived, onProgress) {
    if (later) return later;
    var rest = shared('rest').concat(ofScale('rest', scale)), sounds = shared('sounds');
    var restTotal = rest.reduce(function (n, p) { return n + p.bytes; }, 0), restReceived = 0;
    function phase(list, count) {
      return Promise.all(list.map(function (p) {
        var got = 0;
        function attempt() {
          return fetchPackage(p, function (n) {
            got += n;
            if (count) { restReceived += n; onProgress(restReceived / restTotal); }
          }).then(arrived, function (error) {
            if (count) { restReceived -= got; onProgress(restReceived / restTotal); }
            got = 0;
            return waitForRetry(error).then(attempt);
          });
        }
        return attempt();
      }));
    }
    later = phase(rest, true).then(function () { return phase(sounds, false); }).then(registerWorker);
    return later;
  }
  // A package that did not come is asked for again when the player says so.
  var retryWaiters = [];
  function waitForRetry(error) {
    console.warn('grillvane: ' + error.message);
    return new Promise(function (resolve) {
      retryWaiters.push(resolve);
      if (Module.gvLaterFailed) Module.gvLaterFailed();
    });
  }
  function retryLater() {
    var waiters = retryWaiters;
    retryWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }

  // The pictures of another scale, once the canvas draws at it (a zoom, a window moved to a
  // finer screen): the first screen's, then the rest, those `had` says are in skipped. Resolves
  // true once every one is in, false when one did not come (the pictures in hand stand in).
  function fetchArt(s, had, arrived) {
    return ofScale('first', s).concat(ofScale('rest', s)).reduce(function (chain, p) {
      return chain.then(function (ok) {
        if (!ok || had(p)) return ok;
        return fetchPackage(p, function () {}).then(function (got) {
          arrived(got);
          return true;
        }, function (error) {
          console.warn('grillvane: the pictures of scale ' + s + ' did not come (' + p.url + ': ' + error.message + ')');
          return false;
        });
      });
    }, Promise.resolve(ofScale('first', s).length > 0));
  }

  // ---- keeping this version for offline starts ---------------------------------------------
  // Registered once everything has come, so the worker's copies come from the HTTP cache
  // instead of competing with the game for the link.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(function (registration) {
      performance.mark('grillvane-worker-registered');
      return registration;
    }, function (error) {
      console.warn('grillvane: no offline copy: ' + error.message);
    });
  }

  Promise.all([wasm, glue, firstPackages]).then(function (got) {
    var module = got[0], code = got[1], packages = got[2];
    if (!gl) {
      fail('This browser cannot draw the game: WebGL is turned off or missing here.');
      return;
    }
    performance.mark('grillvane-downloaded');
    window.Module = {
      print: function (text) { console.debug(text); },
      // The engine's log is for whoever looks; the runtime's own failures stay errors.
      printErr: function (text) {
        if (/^(Aborted|abort|exception thrown|Assertion failed|RuntimeError)/.test(text)) console.error(text);
        else console.debug(text);
      },
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); }, function (error) {
          fail('The game could not be started: ' + error.message);
        });
        return {};
      },
      gvLoader: {
        files: files, scale: scale, first: packages, later: fetchLater, retryLater: retryLater, art: fetchArt,
        canvasLayout: canvasLayout, ofScale: ofScale,
        hide: function () { screen.hidden = true; },
        letThrough: function () { screen.style.pointerEvents = 'none'; },
        fail: fail, ready: ready.resolve,
      },
    };
    var script = document.createElement('script');
    script.textContent = code + '\n//# sourceURL=' + files.code.js;
    document.body.appendChild(script);
  }, function (error) {
    fail('The game could not be downloaded (' + (error && error.message || error) + '). ' +
         'Check the connection and try again.', true);
  });
})();
