"""WebKit driven over WebDriver: Debian's WebKitWebDriver with its MiniBrowser on an Xvfb display of
its own, through Debian's python3-selenium (run with /usr/bin/python3). A page here answers the same
calls as a Chromium page of cdp.py (evaluate, wait_for, reload, navigate, tap, key), so the checks
of browser_test.py run in both."""
import os
import shutil
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By

import polling

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class Xvfb:
    """A virtual display; its number comes back from the server itself (-displayfd)."""

    def __init__(self):
        read, write = os.pipe()
        self._process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp"], pass_fds=(write,),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait()


class WebKit:
    """One MiniBrowser window; open_page navigates it (one page at a time keeps the pass lean)."""

    def __init__(self):
        self._xvfb = Xvfb()
        self._home = tempfile.mkdtemp(prefix="ferris-webkit-")  # a profile of its own, removed at close
        self.log = os.path.join(self._home, "webdriver.log")
        os.environ.update(DISPLAY=self._xvfb.display, HOME=self._home,
                          XDG_DATA_HOME=os.path.join(self._home, "data"),
                          XDG_CACHE_HOME=os.path.join(self._home, "cache"))
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        try:
            self.driver = webdriver.WebKitGTK(options=options, service_log_path=self.log)
        except Exception:
            self._xvfb.close()
            raise
        self.driver.set_script_timeout(60)

    def close(self):
        try:
            self.driver.quit()
        finally:
            self._xvfb.close()
            shutil.rmtree(self._home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def open_page(self, url, width, height, scale=1):
        """scale: the device pixel ratio, which a desktop browser's window does not change."""
        self.driver.set_window_size(width, height)
        page = WebKitPage(self.driver)
        page.navigate(url)
        return page


class WebKitPage:
    def __init__(self, driver):
        self.driver = driver

    def evaluate(self, expression, timeout=60):
        # WebDriver waits for a promise the script returns.
        return self.driver.execute_script(f"return ({expression});")

    def wait_for(self, expression, timeout=30, interval=0.05):
        return polling.wait_for(self.evaluate, expression, timeout, interval)

    def navigate(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def tap(self, x, y):
        """A click at CSS pixel (x, y) of the viewport."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
        actions.perform()

    def key(self, text):
        ActionChains(self.driver).send_keys_to_element(self.driver.find_element(By.ID, "canvas"), text).perform()
