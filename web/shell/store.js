// The store folder (linked in with --pre-js): the game's files live in memory (MEMFS) while it runs and
// in IndexedDB between visits, in the entries Emscripten's IDBFS reads and writes, so a store kept by an
// earlier build still loads. Several tabs may play at once, so a write never copies this tab's whole
// folder over IndexedDB's: each exchange reads IndexedDB's entries, writes only the files this tab
// changed since it last saw them, takes in the ones other tabs changed, and removes only what this tab
// removed. It all happens in one read-write transaction, which IndexedDB runs alone across every tab
// of the page. A file both sides changed goes through its merge when it has one (the prefs merge their
// keys), else this tab's later write wins. Other tabs hear of a write on a BroadcastChannel.
var StoreFolder = function (root, hooks) {
  var DB_STORE = 'FILE_DATA';
  var seen = {};  // path -> the entry as last exchanged with IndexedDB
  var db = null;
  var busy = false;
  var again = false;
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

  // One exchange, inside the transaction: what changed on each side since `seen`.
  function reconcile(store, remote) {
    var local = localEntries();
    var paths = {};
    [local, remote, seen].forEach(function (set) {
      Object.keys(set).forEach(function (path) { paths[path] = true; });
    });
    var pulled = [], pushed = [], problems = [];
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
        var merge = hooks.merges[path.slice(path.lastIndexOf('/') + 1)];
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
        seen[path] = mine;
        pushed.push(path);
      } catch (error) {
        problems.push(path + ': ' + error.message);
      }
    });
    return { pulled: pulled, pushed: pushed, problems: problems };
  }

  function exchange() {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    var finish = function (error, result) {
      busy = false;
      if (result && result.pulled.length && hooks.onPulled) hooks.onPulled(result.pulled);
      if (result && result.pushed.length && channel) channel.postMessage({ changed: result.pushed });
      if (hooks.onExchanged) hooks.onExchanged(error, result);
      if (again) {
        again = false;
        exchange();
      }
    };
    openDb(function (error) {
      if (error) return finish(error);
      var transaction, result;
      try {
        transaction = db.transaction([DB_STORE], 'readwrite');
      } catch (e) {
        return finish(e);
      }
      var store = transaction.objectStore(DB_STORE);
      readRemote(store, function (remote) {
        result = reconcile(store, remote);
      });
      transaction.oncomplete = function () { finish(null, result); };
      transaction.onabort = function () { finish(transaction.error || new Error('aborted')); };
    });
  }

  if (channel) channel.onmessage = function () { exchange(); };

  return {
    // Takes in the folder as IndexedDB holds it; done(error) before the game reads it.
    load: function (done) {
      var previous = hooks.onExchanged;
      hooks.onExchanged = function (error, result) {
        hooks.onExchanged = previous;
        done(error, result);
      };
      exchange();
    },
    // After the game wrote into the folder.
    persist: exchange,
  };
};
