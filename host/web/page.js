// The browser side of the page: the game's files from the loader's packages, the canvas at
// 5:3 between bands in the screen's own colours, touches and keys, the lifecycle (hidden, or a phone held upright),
// full screen, Web Audio, the books in IndexedDB, and window.grillvane for automation.
// Appended to the emscripten module, so FS, IDBFS and MEMFS are in scope here; the loader
// (index.html) has set Module up with the first screen's packages in Module.gvLoader.
(function () {
  'use strict';
  var DESIGN_W = 800, DESIGN_H = 480;
  var BOOKS = '/books';
  var HELD_MOVES = 256;  // moves held while the rest of the art comes; past that, only downs and ups
  var params = new URLSearchParams(location.search);
  var automation = params.has('automation');
  var canvas = document.getElementById('canvas');
  var loader = Module.gvLoader;
  var started = false;   // the engine and its renderer are up
  var launched = false;  // ... and the game launched (in the task after)
  var storageKept = true;

  // ---- the game's files -----------------------------------------------------------------------
  // Written into the in-memory file system as their packages come; `coming` holds a promise
  // for every file of a package not yet in.
  var coming = new Map();
  var put = new Set();  // the packages in, by name
  function putPackage(got) {
    put.add(got.info.url);
    got.info.files.forEach(function (entry) {
      var path = entry[0], at = entry[1], size = entry[2];
      var slash = path.lastIndexOf('/');
      FS.createPath('/', path.slice(1, slash), true, true);
      FS.createDataFile(path.slice(0, slash), path.slice(slash + 1), got.data.subarray(at, at + size), true, false, true);
      var waiting = coming.get(path);
      coming.delete(path);
      if (waiting) waiting.resolve();
    });
    if (started && got.info.scale !== null) Module._gv_art_arrived(got.info.scale, artWhole(got.info.scale) ? 1 : 0);
  }
  function expectLater() {
    loader.files.packages.forEach(function (p) {
      if (p.phase === 'first' || (p.scale !== null && p.scale !== loader.scale)) return;
      p.files.forEach(function (entry) {
        var waiting = {};
        waiting.promise = new Promise(function (resolve) { waiting.resolve = resolve; });
        coming.set(entry[0], waiting);
      });
    });
  }
  expectLater();

  // The second face must be in before the game leaves its first screen: until then input is
  // held, and given to the game in order once it is. The rest of the art need not: a picture
  // still on its way is drawn once it comes (the engine knows its size meanwhile).
  var rest = { in: false, inputFree: false, held: [], shown: false, promise: null };
  var restBox = document.getElementById('rest');
  function showRest(fraction) {
    restBox.querySelector('.bar > div').style.width = Math.floor(fraction * 100) + '%';
  }
  function holdOrPass(run) {
    if (rest.inputFree) { run(); return; }
    rest.held.push(run);
    if (!rest.shown) { rest.shown = true; restBox.hidden = false; }
  }
  restBox.querySelector('button').addEventListener('click', function () {
    restBox.querySelector('.text').textContent = 'Getting the rest of the kitchen…';
    this.hidden = true;
    loader.retryLater();
  });
  Module.gvLaterFailed = function () {
    restBox.querySelector('.text').textContent = 'The rest of the game could not be downloaded.';
    restBox.querySelector('button').hidden = false;
    if (!rest.in) restBox.hidden = false;
  };
  function fetchRest() {
    if (rest.promise) return rest.promise;
    var restLeft = loader.files.packages.filter(function (p) {
      return p.phase === 'rest' && (p.scale === null || p.scale === loader.scale);
    }).length;
    var sharedLeft = loader.files.packages.filter(function (p) { return p.phase === 'rest' && p.scale === null; }).length;
    rest.promise = loader.later(function (got) {
      putPackage(got);
      if (got.info.phase === 'rest' && got.info.scale === null && --sharedLeft === 0) freeInput();
      if (got.info.phase === 'rest' && --restLeft === 0) restArrived();
    }, showRest);
    if (sharedLeft === 0) freeInput();
    if (restLeft === 0) restArrived();
    return rest.promise;
  }
  function freeInput() {
    rest.inputFree = true;
    performance.mark('grillvane-input');
    var held = rest.held;
    rest.held = [];
    held.forEach(function (run) { run(); });
  }
  function restArrived() {
    rest.in = true;
    restBox.hidden = true;
    performance.mark('grillvane-rest');
  }

  // ---- the pictures of other scales -----------------------------------------------------------
  // The loader brought the pictures of the scale the canvas drew at when the page opened, and
  // the rest phase brings the rest of them. When the canvas comes to draw at another scale (a
  // zoom, a window moved to a finer screen) its pictures are fetched then; until they are in
  // the engine draws the pictures in hand, stretched. One that did not come is asked for again
  // at the next look (a resize, the link back).
  var otherArt = new Map();  // scale -> promise: every picture of it came
  function artWhole(s) {
    var list = loader.ofScale('first', s).concat(loader.ofScale('rest', s));
    return list.length > 0 && list.every(function (p) { return put.has(p.url); });
  }
  function fetchArt(s) {
    if (s === loader.scale) return fetchRest().then(function () { return artWhole(s); });
    if (!otherArt.has(s)) {
      otherArt.set(s, loader.art(s, function (p) { return put.has(p.url); }, putPackage).then(function (whole) {
        if (!whole) otherArt.delete(s);
        return whole;
      }));
    }
    return otherArt.get(s);
  }
  // The scale in hand is the rest phase's (after the first frame).
  function followArt() {
    var s = started ? Module._gv_art_scale() : loader.scale;
    return s === loader.scale ? Promise.resolve(true) : fetchArt(s);
  }
  window.addEventListener('online', followArt);

  // ---- the pictures, decoded by the browser ---------------------------------------------------
  // The engine asks for a picture's pixels when it first draws it (Module.gvPictures, from
  // BrowserImageDecoder): the file's bytes go to a worker, which decodes them with the
  // browser's own decoder off the main thread and hands back the pixels, straight alpha, as
  // the engine takes them; the engine copies them once, uploads them and lets go of them, and
  // so does the page. A picture asked for again (a lost context, a screen shown again) is
  // decoded again from its file.
  var pictures = new Map();  // path -> {state: 'decoding' | 'ready' | 'failed', job, width, height, rgba}
  var pictureJobs = 0, pictureWorker = null, pictureWaiters = [];
  var UNTAKEN_PICTURE_MS = 10000;  // decoded pixels the engine has not taken by then are let go
  // The worker's whole source: createImageBitmap, then the pixels read back through a WebGL
  // texture of its own (exact bytes; a 2D canvas premultiplies them on the way).
  function decodeInWorker() {
    var gl, texture, framebuffer;
    function throughWebGl(bitmap, w, h) {
      if (gl === undefined) {
        gl = null;
        try {
          gl = new OffscreenCanvas(1, 1).getContext('webgl', { alpha: true, premultipliedAlpha: false, antialias: false,
                                                                depth: false, stencil: false });
        } catch (e) {}
        if (gl) { texture = gl.createTexture(); framebuffer = gl.createFramebuffer(); }
      }
      if (!gl) return null;
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
      var out = null;
      if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE) {
        out = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, out);  // the texture's first row first
      }
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      return out;
    }
    function throughCanvas(bitmap, w, h) {
      var context = new OffscreenCanvas(w, h).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return new Uint8Array(context.getImageData(0, 0, w, h).data.buffer);
    }
    self.onmessage = function (e) {
      var job = e.data;
      createImageBitmap(new Blob([job.bytes]), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' }).then(function (bitmap) {
        var w = bitmap.width, h = bitmap.height;
        var rgba = throughWebGl(bitmap, w, h) || throughCanvas(bitmap, w, h);
        bitmap.close();
        self.postMessage({ job: job.job, width: w, height: h, rgba: rgba }, [rgba.buffer]);
      }).catch(function (error) {
        self.postMessage({ job: job.job, error: String(error && error.message || error) });
      });
    };
  }
  function pictureDecoded(e) {
    var m = e.data, found = null;
    pictures.forEach(function (p, path) { if (p.job === m.job) found = path; });
    if (found === null) return;  // let go of meanwhile
    var p = pictures.get(found);
    if (m.error) {
      console.warn('grillvane: ' + found + ' cannot be decoded (' + m.error + ')');
      p.state = 'failed';
    } else {
      p.state = 'ready'; p.width = m.width; p.height = m.height; p.rgba = m.rgba;
      // Pixels the engine does not come for (its screen left meanwhile) are not kept.
      setTimeout(function () {
        if (pictures.get(found) === p && !p.taken) pictures.delete(found);
      }, UNTAKEN_PICTURE_MS);
    }
    if (!picturesDecoding()) {
      var waiters = pictureWaiters; pictureWaiters = [];
      waiters.forEach(function (resolve) { resolve(); });
    }
  }
  function decodePicture(path) {
    if (pictures.has(path)) return pictures.get(path);
    var p = { state: 'decoding', job: ++pictureJobs };
    pictures.set(path, p);
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { p.state = 'failed'; return p; }
    if (!pictureWorker) {
      var source = '(' + decodeInWorker.toString() + ')()';
      pictureWorker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      pictureWorker.onmessage = pictureDecoded;
    }
    pictureWorker.postMessage({ job: p.job, bytes: bytes }, [bytes.buffer]);
    return p;
  }
  function picturesDecoding() {
    var any = false;
    pictures.forEach(function (p) { if (p.state === 'decoding') any = true; });
    return any;
  }
  // Resolves once no picture is being decoded.
  function picturesSettled() {
    if (!picturesDecoding()) return Promise.resolve();
    return new Promise(function (resolve) { pictureWaiters.push(resolve); });
  }
  // The first screen's pictures are decoded while the runtime starts, so that its first frame
  // has them; those the first screen does not draw are let go of after it.
  function decodeFirstPictures(packages) {
    var paths = [];
    packages.forEach(function (got) {
      if (got.info.scale === null) return;
      got.info.files.forEach(function (entry) { paths.push(entry[0]); });
    });
    paths.forEach(decodePicture);
    return paths;
  }
  function letGoOfUntakenPictures(paths) {
    paths.forEach(function (path) {
      var p = pictures.get(path);
      if (p && p.state === 'ready') pictures.delete(path);
    });
  }
  // While a screenshot is drawn again and again until its pictures are in, those taken stay:
  // the canvas's own scale, drawn in between, lets go of them.
  var keepTaken = false;
  Module.gvPictures = {
    state: decodePicture,
    take: function (path, at) {
      var p = pictures.get(path);
      HEAPU8.set(p.rgba, at);
      if (keepTaken) p.taken = true;
      else pictures.delete(path);
    },
  };
  function keepTakenPictures(keep) {
    keepTaken = keep;
    if (keep) return;
    pictures.forEach(function (p, path) { if (p.taken) pictures.delete(path); });
  }

  // ---- the books in IndexedDB -------------------------------------------------------------
  // Every change under /books (a write, a rename, a removal: SQLite's commits and journal, the
  // preference store's flushes, synced or not) asks for a sync; the sync itself runs once the
  // wasm call that asked has returned, so it never copies a transaction half done.
  var sync = { running: false, again: false, waiters: [], timer: null };
  var booksClosed = false;  // written and closed for another tab: this page writes nothing more
  function syncNow() {
    if (sync.timer !== null) { clearTimeout(sync.timer); sync.timer = null; }
    if (!storageKept || booksClosed) { settle(); return; }
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, function (err) {
      sync.running = false;
      if (err) console.warn('grillvane: the books could not be written to IndexedDB: ' + err);
      if (sync.again) { sync.again = false; syncNow(); return; }
      settle();
    });
  }
  function settle() {
    var waiters = sync.waiters; sync.waiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }
  function requestSync() {
    if (sync.timer === null) sync.timer = setTimeout(syncNow, 0);
  }
  function saved() {
    return new Promise(function (resolve) {
      if (!sync.running && sync.timer === null) { resolve(); return; }
      sync.waiters.push(resolve);
    });
  }
  function inBooks(path) { return typeof path === 'string' && (path === BOOKS || path.indexOf(BOOKS + '/') === 0); }
  function nodePath(node) { try { return FS.getPath(node); } catch (e) { return ''; } }
  function watch(table, name, pathOf) {
    var previous = table[name];
    table[name] = function () {
      if (inBooks(pathOf.apply(null, arguments))) requestSync();
      return previous ? previous.apply(this, arguments) : 0;
    };
  }
  function watchBooks() {
    var ops = MEMFS.ops_table;
    if (!ops) return;
    watch(ops.file.stream, 'write', function (stream) { return stream.path; });
    watch(ops.file.stream, 'fsync', function (stream) { return stream.path; });
    watch(ops.file.node, 'setattr', function (node) { return nodePath(node); });
    watch(ops.dir.node, 'rename', function (node, newDir) { return nodePath(newDir); });
    watch(ops.dir.node, 'unlink', function (parent) { return nodePath(parent); });
    watch(ops.dir.node, 'rmdir', function (parent) { return nodePath(parent); });
  }
  function tellNothingKept() {
    var notice = document.getElementById('notice');
    notice.textContent = 'This browser does not let the page keep anything: your books and settings last until the page closes.';
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, 8000);
  }

  var firstPictures = [];
  // The books are read only once this tab holds them (books_lock.js): another tab may be
  // playing them, and its bookings are in IndexedDB only once it has stepped back.
  Module.preRun = [].concat(Module.preRun || [], function () {
    loader.first.forEach(putPackage);
    firstPictures = decodeFirstPictures(loader.first);
    addRunDependency('pictures');
    picturesSettled().then(function () { removeRunDependency('pictures'); });
    FS.mkdir(BOOKS);
    addRunDependency('books');
    gvBooksLock.held.then(function () {
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        FS.mount(IDBFS, {}, BOOKS);
      } catch (e) {
        storageKept = false;
        removeRunDependency('books');
        return;
      }
      var done = false;
      function finish(ok) {
        if (done) return;
        done = true;
        storageKept = ok;
        removeRunDependency('books');
      }
      try {
        FS.syncfs(true, function (err) { finish(!err); });
      } catch (e) {
        finish(false);
      }
    });
  });

  // Another tab asked to play: the game ends as at a quit (its books and preferences written
  // and closed), their last writes go to IndexedDB, and only then does the lock pass on.
  var steppedBack = false;
  function stepBack() {
    steppedBack = true;
    if (started) Module._gv_step_back();
    if (audio.ctx) audio.ctx.suspend();
    turnBox.hidden = true;
    showOverGame();
    syncNow();
    return saved().then(function () { booksClosed = true; });
  }

  // ---- the canvas -----------------------------------------------------------------------------
  // At 5:3 between the bands (the page's style lays its box out from the first paint, so it
  // never moves), drawn at the screen's pixel ratio (in automation the design size at that
  // ratio), the game drawn for its pixels; a new ratio (a window dragged to another screen, a
  // zoom) re-sizes it as a resize does. Browsers do not all tell of a new ratio, so each frame
  // looks.
  var laidOutRatio = 0;
  function layout() {
    var box = loader.canvasLayout();
    laidOutRatio = box.ratio;
    if (started) Module._gv_density(box.ratio * 96 / 25.4);  // CSS pixels are 1/96 inch
    if (box.width !== canvas.width || box.height !== canvas.height) {
      canvas.width = box.width; canvas.height = box.height;
      if (started) {
        Module._gv_resize(box.width, box.height);
        followArt();
      }
    }
    turned();
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);

  // ---- the bands ------------------------------------------------------------------------------
  // Beside the canvas (or above and below it) the page's own background continues the screen's
  // backdrop: the game tells the colours along the design box's edges whenever they change,
  // each band's stops evenly spaced along the edge it lies on, and each band becomes a
  // gradient through them in the custom property the page's style lays out (index.html).
  var BANDS = ['left', 'right', 'top', 'bottom'];
  Module.gvBands = function (rgb, counts) {
    var style = document.documentElement.style, at = 0;
    for (var band = 0; band < BANDS.length; band++) {
      var n = counts[band], stops = [];
      for (var i = 0; i < n; i++, at += 3) {
        stops.push('rgb(' + rgb[at] + ', ' + rgb[at + 1] + ', ' + rgb[at + 2] + ') ' +
                   ((i + 0.5) / n * 100).toFixed(3) + '%');
      }
      if (n === 1) stops.push(stops[0]);
      style.setProperty('--gv-band-' + BANDS[band],
                        n ? 'linear-gradient(' + (band < 2 ? 'to bottom, ' : 'to right, ') + stops.join(', ') + ')' : 'none');
    }
  };

  // ---- touches and keys -----------------------------------------------------------------------
  var pointers = new Map();  // pointerId -> small touch id
  var DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3;  // a pointer's phases, as gv_touch takes them
  function designPoint(e) {
    var r = canvas.getBoundingClientRect();
    return { x: (e.clientX - r.left) / r.width * DESIGN_W, y: (1 - (e.clientY - r.top) / r.height) * DESIGN_H };
  }
  function freeId() {
    var used = new Set(pointers.values());
    for (var id = 0; ; ++id) if (!used.has(id)) return id;
  }
  function pointer(phase) {
    return function (e) {
      if (e.cancelable) e.preventDefault();
      if (phase === UP || (phase === DOWN && e.pointerType === 'mouse')) {
        // The moments a browser counts as the player's gesture, which sound needs.
        unlockAudio();
        guardHistory();
      }
      if (phase === UP && e.pointerType === 'touch') askFullScreen();
      if (!started || steppedBack) return;
      var id;
      if (phase === DOWN) {
        id = freeId();
        pointers.set(e.pointerId, id);
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      } else {
        if (!pointers.has(e.pointerId)) return;
        id = pointers.get(e.pointerId);
        if (phase === UP || phase === CANCEL) pointers.delete(e.pointerId);
      }
      var p = designPoint(e);
      if (phase === MOVE && !rest.inputFree && rest.held.length >= HELD_MOVES) return;
      holdOrPass(function () { Module._gv_touch(phase, id, p.x, p.y); });
    };
  }
  canvas.addEventListener('pointerdown', pointer(DOWN));
  canvas.addEventListener('pointermove', pointer(MOVE));
  canvas.addEventListener('pointerup', pointer(UP));
  canvas.addEventListener('pointercancel', pointer(CANCEL));
  // The page does not zoom or scroll under the game: the style's touch-action says so to the
  // browser, and a touch on the canvas makes no mouse events or double-tap zoom; Safari's pinch
  // comes as gesture events. A touch that cannot be cancelled (the browser scrolls already) is
  // left alone, and a touch on a button keeps its click.
  ['touchstart', 'touchmove'].forEach(function (name) {
    canvas.addEventListener(name, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });
  ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(function (name) {
    document.addEventListener(name, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });
  window.addEventListener('keydown', keyDown);

  // ---- keys and game controllers --------------------------------------------------------------
  // Keys go to the game by the names its bindings use (SDL's); a key the game has a name for
  // does nothing else in the page (Tab leaves the focus where it is, the arrows scroll
  // nothing). Controllers are read each frame through the Gamepad API: a button counts when it
  // goes down, the left stick as the d-pad.
  var KEY_NAMES = { Enter: 'Return', ' ': 'Space', Escape: 'Escape', Backspace: 'Backspace', Tab: 'Tab',
                    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right' };
  function keyName(e) {
    if (e.code === 'NumpadEnter') return 'Keypad Enter';
    var m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
    if (m) return m[1] || m[2];
    if (KEY_NAMES[e.key]) return KEY_NAMES[e.key];
    return e.key && e.key.length === 1 && /[0-9a-z]/i.test(e.key) ? e.key.toUpperCase() : null;
  }
  function keyDown(e) {
    if (e.key !== 'Escape') {  // a browser counts no Escape as the player's gesture
      unlockAudio();
      guardHistory();
    }
    var name = keyName(e);
    if (!name || e.ctrlKey || e.altKey || e.metaKey) return;
    if (name === 'Escape' || name === 'Backspace') e.preventDefault();  // never the browser's back
    if (automation || !started || steppedBack) return;
    e.preventDefault();
    var shift = e.shiftKey ? 1 : 0, repeat = e.repeat ? 1 : 0;
    holdOrPass(function () { Module.ccall('gv_key', 'number', ['string', 'number', 'number'], [name, shift, repeat]); });
  }
  // The standard mapping's buttons the game answers to: A, B, Start and the d-pad.
  var PAD_BUTTONS = { 0: 'a', 1: 'b', 9: 'start', 12: 'up', 13: 'down', 14: 'left', 15: 'right' };
  var pads = new Map();  // gamepad index -> {pressed: {button: true}, x, y}
  function pollPads() {
    if (!navigator.getGamepads) return;
    var seen = new Set();
    Array.prototype.forEach.call(navigator.getGamepads() || [], function (pad) {
      if (!pad || !pad.connected) return;
      seen.add(pad.index);
      var was = pads.get(pad.index) || { pressed: {}, x: 0, y: 0 };
      if (!pads.has(pad.index)) { pads.set(pad.index, was); console.debug('grillvane: ' + pad.id + ' plugged in'); }
      Object.keys(PAD_BUTTONS).forEach(function (i) {
        var b = pad.buttons[i], down = !!(b && (b.pressed || b.value > 0.5));
        if (down && !was.pressed[i]) holdOrPass(function () { Module.ccall('gv_pad', 'number', ['string'], [PAD_BUTTONS[i]]); });
        was.pressed[i] = down;
      });
      var x = pad.axes[0] || 0, y = -(pad.axes[1] || 0);  // the page's y points down
      if (x !== was.x || y !== was.y) {
        was.x = x; was.y = y;
        holdOrPass(function () { Module._gv_pad_stick(x, y); });
      }
    });
    pads.forEach(function (_, index) { if (!seen.has(index)) pads.delete(index); });
  }

  // ---- the browser's back -------------------------------------------------------------------
  // While the game plays, the page keeps one history entry of its own above it, so that the
  // phone's back gesture (or the browser's back button) is the game's back key, as an installed
  // phone game's is: it closes the chart, pauses a shift, leaves a screen. Where the game itself
  // leaves (its back on the opening view), the page goes back past its entry for real. The entry
  // is made at the player's first gesture: browsers pass over entries a page made before one.
  var guarded = false;
  var leaving = false;  // the game said the player leaves, during the back key being handled
  function guardHistory() {
    if (guarded || automation || !started || steppedBack) return;
    guarded = true;
    history.pushState({ grillvane: 'playing' }, '');
  }
  window.addEventListener('popstate', function () {
    if (!guarded) return;
    guarded = false;
    if (!started || steppedBack) return;
    if (!rest.in) {  // held with the other input; the page stays
      holdOrPass(function () { Module._gv_back(); });
      guardHistory();
      return;
    }
    leaving = false;
    Module._gv_back();
    if (leaving) history.back();
    else guardHistory();
  });
  Module.gvLeaving = function () { leaving = true; };

  // A phone's first tap asks for the whole screen, turned sideways, where the browser allows
  // it (an installed page already has it).
  var fullScreenAsked = false;
  function askFullScreen() {
    if (fullScreenAsked || automation) return;
    fullScreenAsked = true;
    var root = document.documentElement;
    var standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (standalone || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).then(function () {
      console.debug('grillvane: full screen, held sideways');
    }, function (error) {
      console.debug('grillvane: full screen or the sideways lock refused: ' + (error && error.name || error));
    });
  }

  // ---- the lifecycle --------------------------------------------------------------------------
  // The game is in the background while the page is hidden and while a phone is held upright
  // (a notice asks to turn it): no frames, the sounds paused, the preferences written.
  var hidden = document.visibilityState === 'hidden', upright = false, inBackground = false;
  var turnBox = document.getElementById('turn');
  function isPhone() { return window.matchMedia('(pointer: coarse)').matches; }
  function turned() {
    var now = !automation && !steppedBack && isPhone() && window.innerHeight > window.innerWidth;
    if ('undecided' in turnBox.dataset) {
      delete turnBox.dataset.undecided;
      turnBox.hidden = !now;
    }
    if (now === upright) return;
    upright = now;
    turnBox.hidden = !upright;
    lifecycle();
  }
  function lifecycle() {
    var background = hidden || upright;
    if (!launched || steppedBack || background === inBackground) return;
    inBackground = background;
    if (background) {
      Module._gv_lifecycle(1);
      Module._gv_flush_preferences();
      syncNow();
    } else {
      Module._gv_lifecycle(0);
      if (!looping) { looping = true; requestAnimationFrame(loop); }
    }
  }
  document.addEventListener('visibilitychange', function () {
    hidden = document.visibilityState === 'hidden';
    lifecycle();
  });
  window.addEventListener('pagehide', function () { hidden = true; lifecycle(); });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) { hidden = document.visibilityState === 'hidden'; lifecycle(); }
  });

  // ---- sound ----------------------------------------------------------------------------------
  var audio = {
    ctx: null, buffers: new Map(), loading: new Map(),
    music: null,        // {path, loop, source, started, offset, paused}
    effects: new Map(), // id -> {source, path, started, paused, offset}
    // Music and effects each play through a gain of their own, the game's volumes (0 to 1),
    // kept from before the first touch for when the context is made.
    volume: { music: 1, effects: 1 }, gains: { music: null, effects: null },
  };
  // Called from the handlers of the events a browser counts as the player's gesture only:
  // a context made or resumed at another moment is refused (and said in the console).
  function unlockAudio() {
    if (steppedBack) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    if (audio.ctx) { if (audio.ctx.state === 'suspended') audio.ctx.resume(); return; }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.ctx = new Context();
    ['music', 'effects'].forEach(function (which) {
      var gain = audio.ctx.createGain();
      gain.gain.value = audio.volume[which];
      gain.connect(audio.ctx.destination);
      audio.gains[which] = gain;
    });
    if (audio.music && !audio.music.paused) startMusic(audio.music, 0);
  }
  // The decoded sound, once its file is in (null when there is none).
  function buffer(path) {
    if (audio.buffers.has(path)) return Promise.resolve(audio.buffers.get(path));
    if (audio.loading.has(path)) return audio.loading.get(path);
    var waiting = coming.get(path);
    var p = (waiting ? waiting.promise : Promise.resolve()).then(function () {
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { return null; }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      return audio.ctx.decodeAudioData(copy).then(function (b) {
        audio.buffers.set(path, b); return b;
      }, function () {
        console.warn('grillvane: ' + path + ' cannot be decoded'); return null;
      });
    });
    audio.loading.set(path, p);
    p.then(function () { audio.loading.delete(path); });
    return p;
  }
  function startMusic(music, offset) {
    if (!audio.ctx) return;
    buffer(music.path).then(function (b) {
      if (!b || audio.music !== music || music.paused || music.source) return;
      var source = audio.ctx.createBufferSource();
      source.buffer = b;
      source.loop = music.loop;
      source.connect(audio.gains.music);
      source.start(0, offset % b.duration);
      music.source = source;
      music.started = audio.ctx.currentTime - offset;
      music.duration = b.duration;
    });
  }
  function stopSource(s) { if (s) { try { s.stop(); } catch (e) {} s.disconnect(); } }
  Module.gvAudio = {
    volume: function (which, percent) {
      audio.volume[which] = percent / 100;
      if (audio.gains[which]) audio.gains[which].gain.value = audio.volume[which];
    },
    preload: function (path) { if (audio.ctx) buffer(path); },
    music: function (path, loop) {
      if (audio.music) stopSource(audio.music.source);
      audio.music = { path: path, loop: loop, source: null, paused: false };
      startMusic(audio.music, 0);
    },
    stopMusic: function () { if (audio.music) stopSource(audio.music.source); audio.music = null; },
    pauseMusic: function () {
      var m = audio.music;
      if (!m || m.paused) return;
      m.paused = true;
      m.offset = m.source ? audio.ctx.currentTime - m.started : 0;
      stopSource(m.source); m.source = null;
    },
    resumeMusic: function () {
      var m = audio.music;
      if (!m || !m.paused) return;
      m.paused = false;
      startMusic(m, m.offset || 0);
    },
    effect: function (path, id) {
      // Nothing is heard before the first touch, nor a sound whose file has not come yet:
      // heard later it would belong to another moment.
      if (!audio.ctx || coming.has(path)) return;
      var e = { path: path, source: null, paused: false };
      audio.effects.set(id, e);
      buffer(path).then(function (b) {
        if (!b || audio.effects.get(id) !== e || e.paused) return;
        playEffectFrom(id, e, b, 0);
      });
    },
    stopEffect: function (id) {
      var e = audio.effects.get(id);
      if (e) { stopSource(e.source); audio.effects.delete(id); }
    },
    stopEffects: function () {
      audio.effects.forEach(function (e) { stopSource(e.source); });
      audio.effects.clear();
    },
    pauseEffects: function () {
      audio.effects.forEach(function (e) {
        if (e.paused) return;
        e.paused = true;
        e.offset = e.source ? audio.ctx.currentTime - e.started : 0;
        stopSource(e.source); e.source = null;
      });
    },
    resumeEffects: function () {
      audio.effects.forEach(function (e, id) {
        if (!e.paused) return;
        e.paused = false;
        buffer(e.path).then(function (b) { if (b && audio.effects.get(id) === e) playEffectFrom(id, e, b, e.offset || 0); });
      });
    },
  };
  var effectsStarted = 0;
  function playEffectFrom(id, e, b, offset) {
    if (offset === 0) effectsStarted++;
    if (offset >= b.duration) { audio.effects.delete(id); return; }
    var source = audio.ctx.createBufferSource();
    source.buffer = b;
    source.connect(audio.gains.effects);
    source.onended = function () { if (audio.effects.get(id) === e && e.source === source) audio.effects.delete(id); };
    source.start(0, offset);
    e.source = source;
    e.started = audio.ctx.currentTime - offset;
  }

  // ---- "Share" --------------------------------------------------------------------------------
  // The game hands the screen as PNG bytes while the tap is being handled, so the share sheet
  // opens inside the player's gesture; a browser without one gets the picture downloaded.
  // What became of it goes to the game's log, as the window's saving does.
  function two(n) { return (n < 10 ? '0' : '') + n; }
  function shareName(t) {
    return 'Grillvane-' + t.getFullYear() + two(t.getMonth() + 1) + two(t.getDate()) + '-' +
           two(t.getHours()) + two(t.getMinutes()) + two(t.getSeconds()) + '.png';
  }
  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }
  function gameLog(line) { Module.ccall('gv_log', null, ['string'], [line]); }
  Module.gvShare = function (bytes) {
    var blob = new Blob([bytes], { type: 'image/png' });
    var name = shareName(new Date());
    var file = new File([blob], name, { type: 'image/png' });
    var canShare = false;
    try { canShare = !!(navigator.canShare && navigator.share && navigator.canShare({ files: [file] })); } catch (e) {}
    if (!canShare) {
      download(blob, name);
      gameLog('Share: downloaded the screen as ' + name);
      return;
    }
    navigator.share({ files: [file], title: 'Grillvane' }).then(function () {
      gameLog('Share: shared the screen as ' + name);
    }, function (err) {
      if (err && err.name === 'AbortError') {
        gameLog('Share: the share sheet was closed');
        return;
      }
      // A sheet that refuses (no gesture left, a policy) still leaves the player the picture.
      download(blob, name);
      gameLog('Share: the share sheet refused (' + (err && err.name || err) + '); downloaded the screen as ' + name);
    });
  };

  // ---- moving the books: Export and Import ----------------------------------------------------
  // Export hands the books as a books file's bytes, which are downloaded under the name the
  // game gives; Import opens the browser's file chooser while the tap is handled (a chooser
  // opened later is refused), and the file chosen is written into the page's own files and
  // offered to the game's opening view, which shows what it holds before anything is replaced.
  var BOOKS_OFFERED = '/tmp/offered.gvbooks';
  var booksInput = null;
  Module.gvBooksExport = function (bytes, name) {
    download(new Blob([bytes], { type: 'application/octet-stream' }), name);
  };
  function chosenBooks() {
    var file = booksInput.files && booksInput.files[0];
    booksInput.value = '';
    if (!file || !started || steppedBack) return;
    file.arrayBuffer().then(function (buffer) {
      if (!started || steppedBack) return;
      FS.mkdirTree('/tmp');
      FS.writeFile(BOOKS_OFFERED, new Uint8Array(buffer));
      Module.ccall('gv_books_offer', null, ['string', 'string'], [BOOKS_OFFERED, file.name]);
    }, function (err) {
      gameLog('Books: ' + file.name + ' could not be read (' + (err && err.name || err) + ')');
    });
  }
  Module.gvBooksChoose = function () {
    if (!booksInput) {
      booksInput = document.createElement('input');
      booksInput.type = 'file';
      booksInput.id = 'books-file';
      booksInput.accept = '.gvbooks';
      booksInput.hidden = true;
      booksInput.setAttribute('aria-label', 'A Grillvane books file to take in');
      booksInput.addEventListener('change', chosenBooks);
      document.body.appendChild(booksInput);
    }
    booksInput.click();
  };

  // ---- over the game: a new version, how long the books are kept -----------------------------
  // The game tells which screen is on show (WebHost::Screen); the notes lie over the opening
  // view only, so nothing of them is ever in the way of a shift.
  var SCREEN_OPENING = 1, SCREEN_OPENING_WITH_SHEET = 2, SCREEN_SHIFT = 3;
  var screenShown = 0;
  var updateBox = document.getElementById('update'), keptBox = document.getElementById('kept');
  function onOpeningView(screen) { return screen === SCREEN_OPENING || screen === SCREEN_OPENING_WITH_SHEET; }
  function showOverGame() {
    var playing = started && !steppedBack;
    updateBox.hidden = !(playing && newVersion && onOpeningView(screenShown));
    keptBox.hidden = !(playing && keptWhileRoom && screenShown === SCREEN_OPENING_WITH_SHEET);
  }
  var shiftPlayed = false;
  Module.gvScreen = function (screen) {
    if (screen === SCREEN_SHIFT) shiftPlayed = true;
    else if (shiftPlayed && onOpeningView(screen)) askToKeepBooks();
    screenShown = screen;
    showOverGame();
  };

  // Once the player has played a shift the browser is asked to keep the page's storage
  // (navigator.storage.persist). Where it keeps it only as long as it has room, the balance
  // sheet says so, on this visit and on the later ones.
  var PERSIST_ASKED = 'grillvane-persist-asked';  // localStorage: asked on an earlier visit
  var keptWhileRoom = false, persistAsked = false;
  function askToKeepBooks() {
    if (persistAsked || automation || !storageKept || !navigator.storage || !navigator.storage.persist) return;
    persistAsked = true;
    navigator.storage.persist().then(function (kept) {
      try { localStorage.setItem(PERSIST_ASKED, '1'); } catch (e) {}
      console.debug('grillvane: the browser ' + (kept ? 'keeps the books' : 'keeps the books while it has room'));
      keptWhileRoom = !kept;
      showOverGame();
    }, function () {});
  }
  function lookAtKeeping() {
    if (automation || !storageKept || !navigator.storage || !navigator.storage.persisted) return;
    var asked = false;
    try { asked = localStorage.getItem(PERSIST_ASKED) === '1'; } catch (e) {}
    if (!asked) return;
    navigator.storage.persisted().then(function (kept) {
      keptWhileRoom = !kept;
      showOverGame();
    }, function () {});
  }

  // A new version of the page, installed beside this one by its service worker, waits until
  // every page of the game is closed. The opening view offers to restart into it at once: the
  // books are written and closed first, then the new version takes over and the page reloads.
  var newVersion = null;  // the waiting worker
  function watchForNewVersion() {
    if (!navigator.serviceWorker) return;
    navigator.serviceWorker.ready.then(function (registration) {
      function look() {
        if (!registration.waiting || !navigator.serviceWorker.controller) return;
        newVersion = registration.waiting;
        showOverGame();
      }
      registration.addEventListener('updatefound', function () {
        if (registration.installing) registration.installing.addEventListener('statechange', look);
      });
      look();
    });
  }
  updateBox.querySelector('button').addEventListener('click', function () {
    if (!newVersion || !onOpeningView(screenShown) || steppedBack) return;
    var worker = newVersion;
    stepBack().then(function () {
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      if (worker.state === 'redundant') location.reload();  // another page took it in already
      else worker.postMessage('skip waiting');
    });
  });

  // ---- the frame loop and automation ----------------------------------------------------------
  var stats = { frames: 0, rafMs: [], wasmMs: [], first: null };
  var lastRaf = null, looping = false;
  function loop(now) {
    if (inBackground || steppedBack) { looping = false; lastRaf = null; return; }  // back at the foreground
    requestAnimationFrame(loop);
    if ((window.devicePixelRatio || 1) !== laidOutRatio) layout();
    if (started && !automation) pollPads();
    if (lastRaf !== null) stats.rafMs.push(now - lastRaf);
    lastRaf = now;
    var spent = Module._gv_frame(now);
    stats.wasmMs.push(spent);
    if (stats.rafMs.length > 600) { stats.rafMs.shift(); stats.wasmMs.shift(); }
    stats.frames++;
    // The first frame counts once the canvas is whole: its pictures come a share a frame.
    if (stats.first === null && Module._gv_frames_drawn() > 0 && !Module._gv_canvas_waiting()) {
      stats.first = performance.now();
      performance.mark('grillvane-first-frame');
      loader.hide();
      letGoOfUntakenPictures(firstPictures);
      fetchRest();
    }
  }

  function fail(message) { loader.fail(message); }

  Module.onRuntimeInitialized = function () {
    performance.mark('grillvane-runtime');  // wasm instantiated, the first files and the books in
    if (!gvBooksLock.holds()) return;  // another tab asked for them meanwhile: this one never starts
    gvBooksLock.onStepBack(stepBack);
    watchBooks();
    layout();
    if (!Module._gv_start(automation ? 1 : 0, storageKept ? 1 : 0, canvas.width, canvas.height)) {
      fail('This browser cannot draw the game: WebGL gives no working context here.');
      return;
    }
    started = true;
    // The game's launch (its books opened, on a first launch made, its first screen built) in
    // a task of its own, and its first frame in the next: none of them holds the page long.
    setTimeout(launch, 0);
  };
  function launch() {
    Module._gv_launch();
    launched = true;
    Module._gv_density(laidOutRatio * 96 / 25.4);
    performance.mark('grillvane-started');  // WebGL context made, the game launched
    followArt();  // the canvas may have changed while the files came
    loader.letThrough();  // a tap before the first frame's paint is the game's already
    if (!storageKept) tellNothingKept();
    lookAtKeeping();
    watchForNewVersion();
    canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); }, false);
    canvas.addEventListener('webglcontextrestored', function () { Module._gv_context_lost(); }, false);
    lifecycle();
    if (!inBackground) { looping = true; requestAnimationFrame(loop); }
    if (automation) {
      // Scripts may go anywhere at once: every file is in before the first line runs.
      fetchRest().then(followArt).then(function () { loader.hide(); loader.ready(); });
    } else {
      loader.ready();
    }
  }

  function call(name, arg) {
    return Module.ccall(name, 'string', arg === undefined ? [] : ['string'], arg === undefined ? [] : [arg]);
  }
  // One line of the runner's language: its dump line for `dump`, else undefined; its error,
  // numbered as the runner numbers lines, thrown. The answer comes once what the line drew
  // is whole: a screenshot (or in automation the canvas) drawn while the browser was still
  // decoding some of its pictures is drawn again once they are in (and the screenshot written
  // again); the answer is then a promise of the same. A dump is answered at once.
  function command(line) {
    if (!started && steppedBack) throw new Error('the game is playing in another tab');
    if (!started) throw new Error('the page is not ready');
    keepTakenPictures(/^\s*screenshot\s/.test(String(line)));
    var answer;
    try {
      answer = runLine(line);
    } finally {
      if (!Module._gv_screenshot_waiting()) keepTakenPictures(false);
    }
    var canvasWaits = automation && !/^\s*dump\s*(#.*)?$/.test(String(line));
    if (!Module._gv_screenshot_waiting() && !(canvasWaits && Module._gv_canvas_waiting())) return answer;
    function again() {
      return picturesSettled().then(function () {
        if (Module._gv_screenshot_waiting()) {
          if (Module._gv_screenshot_again()) return again();
          keepTakenPictures(false);
        }
        return canvasWaits && Module._gv_redraw() ? again() : answer;
      });
    }
    return again();
  }
  function runLine(line) {
    var error = call('gv_command', String(line));
    if (error) {
      var e = new Error(error);
      var m = /^line (\d+): /.exec(error);
      if (m) e.line = Number(m[1]);
      throw e;
    }
    var answer = call('gv_answer');
    return answer ? answer : undefined;
  }
  Object.assign(window.grillvane, {
    command: command,
    // The same as command('dump'): a line of the script, refused after `quit`.
    dump: function () { return command('dump'); },
    // Resolves once every write to the books and the preferences so far is in IndexedDB.
    saved: saved,
    storageKept: function () { return storageKept; },
    // The version of the page's files (the list's content hash).
    version: function () { return loader.files.version; },
    // Brings every picture of that scale (1 to 3) onto the page, for screenshots at it.
    fetchArt: function (s) {
      if (!started) return Promise.reject(new Error('the page is not ready'));
      if ([1, 2, 3].indexOf(s) < 0) return Promise.reject(new Error(s + ' is not a scale of the art (1 to 3)'));
      return fetchArt(s).then(function (whole) {
        if (!whole) throw new Error('the pictures of scale ' + s + ' did not come');
      });
    },
    // A file the page wrote (a screenshot), as base64.
    file: function (path) {
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    // What is heard: the audio context's state ('none' before the first touch), the music
    // playing, how many effects have started since the page opened, and the music's and the
    // effects' gains in the graph (null before the first touch).
    sound: function () {
      var m = audio.music;
      function gain(which) { return audio.gains[which] ? audio.gains[which].gain.value : null; }
      return { context: audio.ctx ? audio.ctx.state : 'none', music: m ? m.path : null,
               musicPlaying: !!(m && m.source), effectsStarted: effectsStarted,
               musicGain: gain('music'), effectsGain: gain('effects') };
    },
    // Frame times of the last 600 frames: requestAnimationFrame to requestAnimationFrame,
    // and the wasm's own tick and draw, in milliseconds; frames run and frames drawn.
    stats: function () {
      return { frames: stats.frames, drawn: started ? Module._gv_frames_drawn() : 0, firstFrame: stats.first,
               restIn: rest.in, background: inBackground, rafMs: stats.rafMs.slice(), wasmMs: stats.wasmMs.slice() };
    },
  });
})();
