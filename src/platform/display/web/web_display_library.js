// The web front end's imports: the few calls from web_display.cpp to the page. The page hands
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

  // One copy per frame: the page takes the pixels into its ImageData.
  dromb_page_present: function (rgba, bytes) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + bytes));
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
