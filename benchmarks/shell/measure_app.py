#!/usr/bin/env python3
"""Start-up time and idle processor use of the running configurator.

Start-up: from starting the process to the shown main window, observed as
the moment the configurator deletes the plan file "imit.snt" that it finds
in its program folder (it does so right after showing the window).
Idle: processor time used over a quiet period with the window shown.

Usage: measure_app.py PATH/TO/zenod-configurator [runs] [idle-seconds]
Run it under a real display (xvfb-run -a) or with QT_QPA_PLATFORM=offscreen.
"""
import os
import statistics
import sys
import tempfile
import time
import subprocess


def start(exe, program_dir, runtime):
    env = dict(os.environ, ZENOD_PROGRAM_DIR=program_dir, XDG_RUNTIME_DIR=runtime)
    return subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    exe = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    idle_seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20
    startups = []
    with tempfile.TemporaryDirectory() as program_dir, tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        plan = os.path.join(program_dir, "imit.snt")
        for run in range(runs):
            open(plan, "w").close()
            began = time.perf_counter()
            proc = start(exe, program_dir, runtime)
            while os.path.exists(plan):
                time.sleep(0.0005)
            startups.append((time.perf_counter() - began) * 1000)
            if run < runs - 1:
                proc.terminate()
                proc.wait()
        time.sleep(2)
        before = cpu_seconds(proc.pid)
        time.sleep(idle_seconds)
        used = cpu_seconds(proc.pid) - before
        proc.terminate()
        proc.wait()
    print(f"start-up to shown window: median {statistics.median(startups):.0f} ms, "
          f"min {min(startups):.0f} ms, max {max(startups):.0f} ms over {runs} runs")
    print(f"idle: {100 * used / idle_seconds:.2f} % of one core over {idle_seconds:.0f} s")


if __name__ == "__main__":
    main()
