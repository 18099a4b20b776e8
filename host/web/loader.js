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

  // The pictures come per scale (packages "<group>-<scale>x"); the game draws its design
  // pixels, so scale 1 is the one fetched.
  function pictureScale() {
    return 1;
  }
  var scale = pictureScale();
  function wanted(phase) {
    return files.packages.filter(function (p) { return p.phase === phase && (p.scale === null || p.scale === scale); });
  }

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
  var first = wanted('first');
  var total = files.code.jsBytes + files.code.wasmBytes + first.reduce(function (n, p) { return n + p.bytes; }, 0);
  var received = 0;
  function progress(n) {
    received += n;
    var percent = Math.min(100, Math.floor(received * 100 / total));
    bar.style.width = percent + '%';
    screen.setAttribute('aria-valuenow', String(percent));
    if (received >= total) status.textContent = 'Lighting the grill…';
  }
  performance.mark('grillvane-loading');

  // From the service worker's copies the browser may keep the compiled code beside the file,
  // which it does only for the response as fetched: there the bar takes the code in one step.
  var fromCopies = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  var wasm = opened(files.code.wasm).then(function (response) {
    if (fromCopies && WebAssembly.compileStreaming) {
      return WebAssembly.compileStreaming(response).then(function (module) {
        progress(files.code.wasmBytes);
        return module;
      });
    }
    var stream = new Response(counted(response, progress), { headers: { 'Content-Type': 'application/wasm' } });
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(stream);
    return stream.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  });
  var glue = bytes(files.code.js, progress).then(function (b) { return new TextDecoder().decode(b); });
  var firstPackages = Promise.all(first.map(function (p) { return fetchPackage(p, progress); }));

  // After the loading screen's first paint: making a WebGL context may hold the page a moment.
  var webgl = new Promise(function (resolve) {
    requestAnimationFrame(function () {
      setTimeout(function () {
        var gl = null;
        try { gl = document.getElementById('canvas').getContext('webgl', GL_ATTRIBUTES); } catch (e) {}
        resolve(!!gl);
      }, 0);
    });
  });

  // ---- later packages -----------------------------------------------------------------------
  // Fetched when the game asks (after its first frame): the rest of the art, then the sounds.
  // `arrived` is told of each package as it comes; `progress` of the bytes of the rest.
  var later = null;
  function fetchLater(arrived, onProgress) {
    if (later) return later;
    var rest = wanted('rest'), sounds = wanted('sounds');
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

  Promise.all([wasm, glue, firstPackages, webgl]).then(function (got) {
    var module = got[0], code = got[1], packages = got[2];
    if (!got[3]) {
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
        files: files, scale: scale, first: packages, later: fetchLater, retryLater: retryLater,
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
