# SPDX-License-Identifier: MIT
"""Runs Debian's Orca beside any other, with every utterance written to a file as it is spoken.

    orca_speech.py SPEECH_LOG [ORCA OPTION...]
Orca's own launcher (/usr/bin/orca) names its process "orca" and refuses to
start while another process of the user has that name, and its --replace
kills every one of them: the user's own screen reader, or another test's
Orca. Its main() is run here without either: this process keeps its own
name (python3), which no Orca looks for, and looks for no other.
Orca's debug output is written in blocks, long after the speech, and Orca 43
logs utterances to a logger that Orca 48 no longer has; both hand each
utterance to orca.speech._speak, which is wrapped here to write it, one
line ("SPEECH OUTPUT: '...'") an utterance, at once.
"""
import runpy
import sys

speech_log = open(sys.argv.pop(1), "a", buffering=1, encoding="utf-8")
# Loaded as a module, not as __main__: its main() does not run yet.
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
launcher_globals = launcher["main"].__globals__
launcher_globals["setProcessName"] = lambda name: False
launcher_globals["otherOrcas"] = lambda: []

from orca import speech  # noqa: E402 (after the launcher has set Orca's path up)

spoken = speech._speak


def speak_and_log(text, acss, interrupt):
    speech_log.write(f"SPEECH OUTPUT: '{text}'\n")
    spoken(text, acss, interrupt)


speech._speak = speak_and_log
sys.argv[0] = "/usr/bin/orca"
sys.exit(launcher["main"]())
