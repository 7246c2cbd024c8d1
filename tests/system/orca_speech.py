# SPDX-License-Identifier: MIT
"""Runs Debian's Orca with every utterance written to a file as it is spoken.

    orca_speech.py SPEECH_LOG [ORCA OPTION...]
Orca's own debug file is written in blocks, long after the speech; its
"speech" logger gets one record an utterance ("SPEECH OUTPUT: '...'"), and a
handler added to it writes each line at once.
"""
import logging
import runpy
import sys

speech_log = sys.argv.pop(1)
handler = logging.StreamHandler(open(speech_log, "a", buffering=1, encoding="utf-8"))
handler.setFormatter(logging.Formatter("%(message)s"))
speech = logging.getLogger("speech")
speech.setLevel(logging.INFO)
speech.addHandler(handler)
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
