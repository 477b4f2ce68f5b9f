// The web front end's imports: the few calls from web_front_end.cpp to the page. The page hands
// its side in as Module.page when it creates the module (web/page.js); the two that wait
// suspend the program (they are Asyncify imports) and resume it through the page.
mergeInto(LibraryManager.library, {
  dromb_page_open: function () {
    Module.page.open();
  },

  dromb_page_close: function () {
    Module.page.close();
  },

  dromb_page_status: function (text) {
    Module.page.status(UTF8ToString(text));
  },

  dromb_page_draws_indices: function () {
    return Module.page.drawsIndices() ? 1 : 0;
  },

  // The page reads the frame from the module's memory when it paints: the front end keeps it there
  // unchanged until its next present. Views are made afresh, since a memory growth replaces HEAPU8.
  dromb_page_present: function (indices, palette, rgba, top, rows) {
    Module.page.present({
      indices: function () { return HEAPU8.subarray(indices, indices + 800 * 600); },
      palette: function () { return HEAPU8.subarray(palette, palette + 768); },
      rgba: rgba ? function () { return HEAPU8.subarray(rgba, rgba + 800 * 600 * 4); } : null,
      top: top,
      rows: rows,
    });
  },

  dromb_page_save_png: function (name, indices, palette) {
    return Module.page.savePng(UTF8ToString(name), HEAPU8.subarray(indices, indices + 800 * 600),
      HEAPU8.subarray(palette, palette + 768)) ? 1 : 0;
  },

  dromb_page_sleep__deps: ['$callUserCallback'],
  dromb_page_sleep: function (milliseconds, forKey) {
    Asyncify.handleSleep(function (resume) {
      Module.page.sleep(milliseconds, forKey !== 0, function () {
        callUserCallback(resume);
      });
    });
  },

  dromb_page_yield__deps: ['$callUserCallback'],
  dromb_page_yield: function () {
    Asyncify.handleSleep(function (resume) {
      Module.page.yieldTurn(function () {
        callUserCallback(resume);
      });
    });
  },
});
