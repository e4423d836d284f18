"""Runs the end-to-end suite: the built editor on Xvfb under openbox, driven
only from outside its process.

    python3 tests/e2e/run_suite.py --binary build/zarnith-editor [-k PATTERN] [-v]

Screenshots and editor logs of every test land in --artifacts (default
build/e2e-artifacts); those of passing tests are removed at the end."""

import argparse
import atexit
import glob
import os
import re
import signal
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import e2e_case  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "..", "build",
                                                         "zarnith-editor"))
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="only tests whose name contains this text")
    parser.add_argument("-v", dest="verbose", action="store_true")
    parser.add_argument("--keep", action="store_true",
                        help="keep the screenshots of passing tests too")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        sys.exit("no editor at %s; build it first" % binary)
    artifacts = os.path.abspath(args.artifacts or os.path.join(os.path.dirname(binary),
                                                               "e2e-artifacts"))
    os.makedirs(artifacts, exist_ok=True)
    for old in glob.glob(os.path.join(artifacts, "*.png")) + \
            glob.glob(os.path.join(artifacts, "*.log")):
        os.remove(old)
    e2e_case.CONFIG.update(binary=binary, artifacts=artifacts)
    atexit.register(e2e_case.stop_sessions)
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda *_: sys.exit(130))
    os.environ["E2E_LOOKS"] = os.path.join(artifacts, "looks")

    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = ["*%s*" % p for p in args.patterns]
    suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    started = time.monotonic()
    result = unittest.TextTestRunner(verbosity=2 if args.verbose else 1).run(suite)
    e2e_case.stop_sessions()
    elapsed = time.monotonic() - started

    if not args.keep:
        failed = {test.id() for test, _ in result.failures + result.errors}
        failed |= {test.id() for test, _ in result.expectedFailures}
        keep = {re.sub(r"[^A-Za-z0-9_.-]+", "_", name) for name in failed}
        for path in glob.glob(os.path.join(artifacts, "*.png")) + \
                glob.glob(os.path.join(artifacts, "*.log")):
            if os.path.splitext(os.path.basename(path))[0] not in keep:
                os.remove(path)
    print("end-to-end suite: %d tests in %.0f s; screenshots of failures in %s"
          % (result.testsRun, elapsed, artifacts))
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
