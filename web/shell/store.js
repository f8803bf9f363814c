// The store folder (linked in with --pre-js): the game's files live in memory (MEMFS) while it runs and
// in IndexedDB between visits, in the entries Emscripten's IDBFS reads and writes, so a store kept by an
// earlier build still loads. Several tabs may play at once, so a write never copies this tab's whole
// folder over IndexedDB's: each exchange reads IndexedDB's entries, writes only the files this tab
// changed since it last saw them, takes in the ones other tabs changed, and removes only what this tab
// removed. It all happens in one read-write transaction, which IndexedDB runs alone across every tab
// of the page. A file both sides changed goes through its merge when it has one (the prefs merge their
// keys), else this tab's later write wins. Other tabs hear of a write on a BroadcastChannel. A page
// being left writes without reading first (flush).
var StoreFolder = function (root, hooks) {
  var DB_STORE = 'FILE_DATA';
  var seen = {};  // path -> the entry as last exchanged with IndexedDB
  var db = null;
  var busy = false;
  var again = false;
  var unheard = { error: null, problems: [] };
  var started = false;
  var current = null;  // the transaction of the exchange under way
  var leaving = false;  // the page is being left: nothing may wait on a read
  var channel = typeof BroadcastChannel == 'function' ? new BroadcastChannel('ferris-park' + root) : null;

  // Lock files belong to this tab's own writers, never to the folder's contents.
  function kept(path) {
    return !/\.lock$/.test(path);
  }

  function sameEntry(a, b) {
    if (!a || !b) return !a && !b;
    if (FS.isDir(a.mode) || FS.isDir(b.mode)) return FS.isDir(a.mode) && FS.isDir(b.mode);
    var x = a.contents, y = b.contents;
    if (!x || !y || x.length !== y.length) return false;
    for (var i = 0; i < x.length; i++) if (x[i] !== y[i]) return false;
    return true;
  }

  function localEntries() {
    var entries = {};
    var check = [root];
    while (check.length) {
      var folder = check.pop();
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) check.push(path);
        else if (!FS.isFile(stat.mode) || !kept(path)) return;
        entries[path] = { timestamp: stat.mtime, mode: stat.mode,
                          contents: FS.isFile(stat.mode) ? FS.readFile(path) : undefined };
      });
    }
    return entries;
  }

  function storeLocally(path, entry) {
    if (!entry) {
      var stat = FS.lstat(path);
      if (FS.isDir(stat.mode)) FS.rmdir(path);
      else FS.unlink(path);
      return;
    }
    if (FS.isDir(entry.mode)) {
      FS.mkdirTree(path, entry.mode);
    } else if (FS.isFile(entry.mode) && entry.contents instanceof Uint8Array) {
      FS.writeFile(path, entry.contents);
      FS.chmod(path, entry.mode);
    } else {
      throw new Error('neither a file nor a folder');
    }
    FS.utime(path, entry.timestamp, entry.timestamp);
  }

  function openDb(done) {
    if (db) return done(null);
    IDBFS.getDB(root, function (error, opened) {
      db = opened || null;
      done(error);
    });
  }

  function readRemote(store, done) {
    var remote = {};
    var request = store.openCursor();
    request.onsuccess = function () {
      var cursor = request.result;
      if (!cursor) return done(remote);
      var path = String(cursor.key);
      if (path.indexOf(root + '/') === 0 && kept(path)) remote[path] = cursor.value;
      cursor.continue();
    };
  }

  function mergeOf(path) {
    return hooks.merges[path.slice(path.lastIndexOf('/') + 1)];
  }

  // One exchange, inside the transaction: what changed on each side since `seen`. What it writes
  // counts as seen once the transaction is complete (written), so a write that did not reach
  // IndexedDB goes again with the next exchange.
  function reconcile(store, remote) {
    var local = localEntries();
    var paths = {};
    [local, remote, seen].forEach(function (set) {
      Object.keys(set).forEach(function (path) { paths[path] = true; });
    });
    var pulled = [], pushed = [], problems = [], written = {};
    // In order, so a folder is made before the files in it.
    Object.keys(paths).sort().forEach(function (path) {
      var mine = local[path], theirs = remote[path], base = seen[path];
      var mineChanged = !sameEntry(mine, base), theirsChanged = !sameEntry(theirs, base);
      try {
        // Unchanged here, or removed here while another tab wrote it anew: theirs stands.
        if (!mineChanged || (!mine && theirsChanged)) {
          if (!sameEntry(mine, theirs)) {
            storeLocally(path, theirs);
            pulled.push(path);
          }
          seen[path] = theirs;
          return;
        }
        var merge = mergeOf(path);
        if (theirsChanged && mine && theirs && merge && !FS.isDir(mine.mode) && !FS.isDir(theirs.mode)) {
          var merged = merge(base ? base.contents : new Uint8Array(0), mine.contents, theirs.contents);
          if (merged) {
            mine = { timestamp: new Date(), mode: mine.mode, contents: merged };
            storeLocally(path, mine);
            pulled.push(path);
          }
        }
        if (mine) store.put(mine, path);
        else store.delete(path);
        written[path] = mine;
        pushed.push(path);
      } catch (error) {
        problems.push(path + ': ' + error.message);
      }
    });
    return { pulled: pulled, pushed: pushed, problems: problems, written: written };
  }

  function transactionOf(durability) {
    return db.transaction([DB_STORE], 'readwrite', { durability: durability });
  }

  // A page being left may be frozen in the back-forward cache before any callback of a read runs,
  // and a transaction left waiting there holds back every other tab's writes (WebKit): so what this
  // tab changed is written at once, unread, in a transaction asked for in full. A file with a merge
  // is left for the next exchange rather than written over another tab's keys unread.
  function flush() {
    if (!db) return;
    try {
      if (current) current.abort();
    } catch (committing) {}  // asked for in full already: it completes on its own
    var local = localEntries();
    var written = {}, transaction;
    try {
      transaction = transactionOf('strict');
      var store = transaction.objectStore(DB_STORE);
      Object.keys(Object.assign({}, seen, local)).sort().forEach(function (path) {
        if (sameEntry(local[path], seen[path]) || mergeOf(path)) return;
        if (local[path]) store.put(local[path], path);
        else store.delete(path);
        written[path] = local[path];
      });
      if (transaction.commit) transaction.commit();
    } catch (error) {
      if (hooks.onExchanged) hooks.onExchanged(error, { problems: [] });
      return;
    }
    transaction.oncomplete = function () {
      Object.assign(seen, written);
      if (hooks.onExchanged) hooks.onExchanged(null, { problems: [] });
    };
  }

  function exchange() {
    if (leaving) return flush();
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    var finish = function (error, result) {
      busy = false;
      if (result && result.pulled.length && hooks.onPulled) hooks.onPulled(result.pulled);
      if (result && result.pushed.length && channel) channel.postMessage({ changed: result.pushed });
      // Heard once every write asked for so far is in IndexedDB, with what went wrong on the way.
      unheard.error = unheard.error || error;
      if (result) unheard.problems = unheard.problems.concat(result.problems);
      if (again) {
        again = false;
        return exchange();
      }
      var heard = unheard;
      unheard = { error: null, problems: [] };
      if (hooks.onExchanged) hooks.onExchanged(heard.error, heard);
    };
    openDb(function (error) {
      if (error) return finish(error);
      var transaction, result;
      try {
        // A hidden page may be discarded next: its write goes to disk before it is called done.
        var hidden = typeof document == 'object' && document.visibilityState === 'hidden';
        transaction = current = transactionOf(hidden ? 'strict' : 'default');
      } catch (e) {
        return finish(e);
      }
      var store = transaction.objectStore(DB_STORE);
      readRemote(store, function (remote) {
        result = reconcile(store, remote);
        if (transaction.commit) transaction.commit();  // nothing more to ask: write it now
      });
      transaction.oncomplete = function () {
        current = null;
        Object.assign(seen, result.written);
        finish(null, result);
      };
      transaction.onabort = function () {
        current = null;
        // Abandoned for a flush when the page was left: the flush wrote what it had to.
        finish(leaving ? null : transaction.error || new Error('aborted'), null);
      };
    });
  }

  // Before its first load the folder is not there to take anything in: that load reads it all.
  if (channel) channel.onmessage = function () { if (started) exchange(); };

  return {
    // Takes in the folder as IndexedDB holds it; done(error) before the game reads it.
    load: function (done) {
      var previous = hooks.onExchanged;
      hooks.onExchanged = function (error, result) {
        hooks.onExchanged = previous;
        done(error, result);
      };
      started = true;
      exchange();
    },
    // After the game wrote into the folder.
    persist: exchange,
    // The page is being left (pagehide), or shown again from the back-forward cache.
    leave: function () {
      leaving = true;
      flush();
    },
    back: function () {
      leaving = false;
      exchange();
    },
  };
};
