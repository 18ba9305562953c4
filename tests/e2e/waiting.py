"""Waiting for a condition with a time limit instead of sleeping blindly."""

import time


def wait_until(condition, seconds, what, interval=0.02):
    """Calls condition until it returns something true and returns that;
    fails naming `what` when `seconds` have passed."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {seconds} s waiting for {what}")
        time.sleep(interval)
