// One tab plays the books at a time, written into index.html before the loader. Every tab of
// the game (and the installed app beside them) reads User.db from IndexedDB into memory and
// writes its whole file back, so two tabs playing at once would each write over the other's
// bookings. The tab that plays holds a Web Lock for as long as it plays; another tab opened
// meanwhile reads nothing and says that the game is open elsewhere, with a button to play
// here. That button asks the tab that plays (over a BroadcastChannel) to write its books and
// step back; it lets go of the lock only once its books are written and closed, and the lock
// passes to the tab that asked, which only then reads them.
//
// window.gvBooksLock:
//   held          a promise, resolved once this tab holds the books (at once where the browser
//                 has no Web Locks: it plays as before)
//   holds()       whether it holds them now
//   onStepBack(f) the game's part of stepping back: f() returns a promise, resolved once the
//                 books are written and closed; the lock goes only then
(function () {
  'use strict';
  var NAME = 'grillvane-books';
  // sessionStorage, which a tab keeps over its reloads: set before a tab that stepped back
  // reloads to play here again; the client id the lock knows the page that plays in this tab by.
  var TAKE_OVER = 'grillvane-take-over';
  var HOLDER = 'grillvane-holder';
  var cover = document.getElementById('elsewhere');
  var text = cover.querySelector('.text');
  var button = cover.querySelector('button');
  var supported = !!(navigator.locks && navigator.locks.request && typeof BroadcastChannel === 'function');
  var channel = supported ? new BroadcastChannel(NAME) : null;

  // 'asking' (at the start), 'elsewhere' (another tab plays; this one never read the books),
  // 'waiting' (asked it to step back), 'held', 'stepping back', 'stepped back'.
  var state = 'asking';
  var granted = null;
  var held = new Promise(function (resolve) { granted = resolve; });
  var letGo = null;  // resolving it releases the lock
  var giveUp = null;  // aborts the first request for the lock
  var stepBack = function () { return Promise.resolve(); };  // until the game runs: nothing to write

  function show(message, offer) {
    text.textContent = message;
    button.hidden = !offer;
    cover.hidden = false;
  }
  function remember(holder) {
    try {
      if (holder) sessionStorage.setItem(HOLDER, holder);
      else sessionStorage.removeItem(HOLDER);
    } catch (e) {}
  }
  function heldBy(snapshot) {
    var lock = snapshot.held.filter(function (l) { return l.name === NAME; })[0];
    return lock ? lock.clientId || '' : null;
  }
  function hold() {
    state = 'held';
    cover.hidden = true;
    channel.postMessage('playing');
    granted();
    navigator.locks.query().then(function (snapshot) {
      if (state === 'held') remember(heldBy(snapshot));
    }, function () {});
    return new Promise(function (resolve) { letGo = resolve; });
  }
  // Asks the tab that plays to step back and waits in the lock's queue until it has.
  function ask() {
    state = 'waiting';
    show('Waiting for the other tab to put the books away…', false);
    navigator.locks.request(NAME, hold);
    channel.postMessage('step back');
  }

  if (supported) {
    channel.onmessage = function (e) {
      if (e.data === 'step back' && state === 'held') {
        state = 'stepping back';
        stepBack().then(function () {
          state = 'stepped back';
          remember(null);
          show('The game is playing in another tab.', true);
          letGo();
        });
      } else if (e.data === 'playing' && state === 'waiting') {
        // Another tab that also waited got the lock first: this tab asks again, the last to ask plays.
        channel.postMessage('step back');
      } else if (e.data === 'playing' && state === 'asking') {
        giveUp.abort();
      } else if (e.data === 'who plays' && state === 'held') {
        channel.postMessage('playing');
      }
    };
    // A new version taken in meanwhile serves its own files only: this page then starts afresh.
    var versionChanged = false;
    if (navigator.serviceWorker) {
      navigator.serviceWorker.addEventListener('controllerchange', function () { versionChanged = true; });
    }
    button.addEventListener('click', function () {
      if (state === 'elsewhere' && !versionChanged) {
        ask();
      } else if (state === 'stepped back' || state === 'elsewhere') {
        // This page's run has ended: a fresh page reads the books once it holds them again.
        try { sessionStorage.setItem(TAKE_OVER, '1'); } catch (e) {}
        location.reload();
      }
    });
    var takingOver = false;
    try {
      takingOver = sessionStorage.getItem(TAKE_OVER) === '1';
      sessionStorage.removeItem(TAKE_OVER);
    } catch (e) {}
    if (takingOver) {
      ask();
    } else {
      // In the lock's queue until the lock says who holds it: nobody (it comes at once), the
      // page this one replaces in its tab (a reload: it lets go as it goes, and answers nothing
      // meanwhile), or another tab, which answers that it plays.
      giveUp = new AbortController();
      navigator.locks.request(NAME, { signal: giveUp.signal }, hold).catch(function () {
        if (state !== 'asking') return;
        state = 'elsewhere';
        show('The game is open in another tab.', true);
      });
      var before = null;
      try { before = sessionStorage.getItem(HOLDER); } catch (e) {}
      remember(null);
      navigator.locks.query().then(function (snapshot) {
        var holder = heldBy(snapshot);
        if (state !== 'asking' || holder === null) return;
        if (before && holder === before) channel.postMessage('who plays');  // a tab duplicated keeps the storage too
        else giveUp.abort();
      }, function () {});
    }
  } else {
    state = 'held';
    granted();
  }

  window.gvBooksLock = {
    held: held,
    holds: function () { return state === 'held'; },
    onStepBack: function (f) { stepBack = f; },
  };
})();
