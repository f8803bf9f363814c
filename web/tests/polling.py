"""Waiting on a page's state, the same way whichever browser drives the page."""

import time


def wait_for(evaluate, expression, timeout=30, interval=0.05):
    """The expression's value, through `evaluate`, once it is truthy; TimeoutError after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        value = evaluate(expression)
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"{expression} still false after {timeout} s")
        time.sleep(interval)
