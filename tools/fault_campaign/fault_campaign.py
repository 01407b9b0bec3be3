#!/usr/bin/env python3
"""Fault campaign: the configuration write and read of zenod-cli against
zenod-emulator with one line fault at a time, at many request numbers.

Every run starts an emulator with its own image folder and one fault,
runs `zenod-cli write` or `zenod-cli read` against it and sorts the outcome:

  success-correct      exit 0 and the Controller (write) or the project file
                       (read) holds exactly what a faultless transfer gives,
                       and a write's backup is what the Controller held
  success-wrong        exit 0 but something else: the configurator reported
                       success with wrong data (or a wrong backup)
  failure-untouched    exit not 0 and the Controller's images (write) or the
                       project file (read) are as they were before
  failure-interrupted  exit not 0 otherwise

Exit status: 0 when no run was success-wrong and none hung, 1 otherwise,
2 when the campaign could not be set up. Python 3 standard library only.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import dataclasses
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]

IMAGE_FILES = (
    "decod_Ee_nprog.snt", "decod_Erkanal.snt", "decod_Ee_obcolnap.snt", "decod_Ertvp.snt",
    "decod_Ersosttvp.snt", "decod_Eemaskonf.snt", "decod_Ee_napavima.snt", "decod_programmosn.snt",
    "decod_Ee_bud.snt", "decod_Ee_nacprogppz.snt",
)
PED_CALLS_READ_CODE = 23  # "decod_Ertvp.snt": four bytes in one reply, the one answer `short` spoils
PED_CALLS_FILE = "decod_Ertvp.snt"
DIRECTIONS_FILE = "decod_Ee_napavima.snt"  # its first four bytes: the size of the step records
PED_CALL2_DELAY = 42      # the second pedestrian call's delay (the image's last byte) when the project has 0
BUSY_AFTER_LATE = 3       # requests from the late answer to the busy one in "late+busy"
OLD_IMAGE_MASK = 0xA5     # the "old" images on the Controller: the new ones with every byte changed
                          # but the step-record size
SENTINEL = b"zenod fault campaign: this project file must not survive a successful read\n"

OUTCOMES = ("success-correct", "success-wrong", "failure-untouched", "failure-interrupted")
DIRECTIONS = ("write", "read")


@dataclasses.dataclass(frozen=True)
class Fault:
    """One column of the matrix: how a position turns into --fault options."""
    name: str
    kinds: tuple[str, ...]  # one --fault per kind; the first at the position
    forever: bool = False   # every request from the position on

    def options(self, position: int) -> list[str]:
        out = []
        for i, kind in enumerate(self.kinds):
            skip = position - 1 + i * BUSY_AFTER_LATE
            out += ["--fault", f"{kind}::{skip}" if self.forever else f"{kind}:1:{skip}"]
        return out

    def last_position(self, requests: int) -> int:
        """The last position at which every fault of the cell still hits."""
        return max(1, requests - (len(self.kinds) - 1) * BUSY_AFTER_LATE)


FAULTS = (
    Fault("double", ("double",)),
    Fault("busy", ("busy",)),
    Fault("checksum", ("checksum",)),
    Fault("wrongbyte", ("wrongbyte",)),
    Fault("late", ("late",)),
    Fault("late+busy", ("late", "busy")),
    Fault("frame-noise", ("frame-noise",)),
    Fault("garbage", ("garbage",)),
    Fault("inside", ("inside",)),
    Fault("cut", ("cut",)),
    Fault("short", ("short",)),
    Fault("checksum-forever", ("checksum",), forever=True),
    Fault("silence", ("silence",)),
    Fault("hangup", ("hangup",)),
)


# A duplicated answer that arrives while the configurator has just sent its
# next request needs the real baud rate: unpaced, it is in before the
# configurator clears its input and is dropped there.
QUICK_PACED_FAULTS = ("late", "late+busy", "frame-noise", "double")
# Faults of what the Controller stores, not of the line: a read stores nothing.
WRITE_ONLY_FAULTS = ("wrongbyte",)


@dataclasses.dataclass(frozen=True)
class Cell:
    direction: str
    fault: Fault
    position: int
    paced: bool
    run: int

    def label(self) -> str:
        pace = " paced" if self.paced else ""
        return f"{self.direction} {self.fault.name} at request {self.position}{pace} (run {self.run})"


@dataclasses.dataclass
class Result:
    cell: Cell
    outcome: str
    exit_code: int | None  # None: the configurator hung and was killed
    seconds: float
    emulator_command: list[str]
    emulator_exit: int           # 0 unless the emulator failed or had to be killed
    stderr_tail: str = ""        # of zenod-cli


@dataclasses.dataclass
class Setup:
    """What every run compares against, made once at the start."""
    cli: Path
    emulator: Path
    project: Path
    work: Path
    new_images: dict[str, bytes]
    old_images: dict[str, bytes]
    reference_read: bytes
    reference_backup: bytes        # the backup a faultless write saves of the old images
    requests: dict[str, int]       # direction -> requests of a faultless run
    ped_calls_position: int        # request number of read code 23 in a read
    run_timeout: float


# --- Processes -----------------------------------------------------------------------------------

class SetupError(Exception):
    pass


def cli_environment() -> dict[str, str]:
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.pop("ZENOD_PORT", None)
    return env


class Emulator:
    """A zenod-emulator process on its own pseudo-terminal."""

    def __init__(self, binary: Path, images: Path, options: list[str], log: Path):
        self.command = [str(binary), "--images", str(images), "--verbose", *options]
        self._log = open(log, "wb")
        self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE, stderr=self._log,
                                        stdin=subprocess.DEVNULL)
        self.device = self._read_device()

    def _read_device(self) -> str:
        ready, _, _ = select.select([self.process.stdout], [], [], 10.0)
        line = self.process.stdout.readline().decode().strip() if ready else ""
        if not line.startswith("/"):
            self.stop()
            raise SetupError(f"the emulator printed no device: {' '.join(self.command)}")
        return line

    def stop(self) -> int:
        """SIGTERM: the emulator answers what is already on the line, then exits.
        Returns its exit status (negative: killed by that signal)."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self._log.close()
        return self.process.returncode


def run_cli(cli: Path, arguments: list[str], timeout: float) -> tuple[int | None, str]:
    """Runs zenod-cli; returns its exit code (None when it hung) and the end of its stderr."""
    try:
        done = subprocess.run([str(cli), *arguments], capture_output=True, timeout=timeout,
                              env=cli_environment(), stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired as hung:
        return None, (hung.stderr or b"").decode(errors="replace")[-400:]
    return done.returncode, done.stderr.decode(errors="replace")[-400:]


def counted_requests(log: Path) -> list[int]:
    """The codes of the requests the emulator counted, in order (from its --verbose log)."""
    codes = []
    for line in log.read_text(errors="replace").splitlines():
        words = line.split()
        if len(words) >= 3 and words[0] == "request" and words[1] == "code":
            codes.append(int(words[2]))
    return codes


# --- Images and files ----------------------------------------------------------------------------

def read_images(folder: Path) -> dict[str, bytes | None]:
    return {name: (folder / name).read_bytes() if (folder / name).is_file() else None for name in IMAGE_FILES}


def put_images(folder: Path, images: dict[str, bytes]) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in images.items():
        (folder / name).write_bytes(data)


def backups_in(folder: Path) -> list[bytes]:
    """The backup files a write saved beside its project, oldest first."""
    return [f.read_bytes() for f in sorted((folder / "backups").glob("*.ptm"))]


def classify(exit_code: int | None, now, correct, untouched) -> str:
    if exit_code == 0:
        return "success-correct" if now == correct else "success-wrong"
    return "failure-untouched" if now == untouched else "failure-interrupted"


# --- One run -------------------------------------------------------------------------------------

def run_cell(setup: Setup, cell: Cell, keep: bool) -> Result:
    folder = Path(tempfile.mkdtemp(prefix=f"{cell.direction}-{cell.fault.name}-{cell.position}-", dir=setup.work))
    images = folder / "controller"
    put_images(images, setup.old_images if cell.direction == "write" else setup.new_images)
    target = folder / "read.ptm"
    if cell.direction == "read":
        target.write_bytes(SENTINEL)
    options = cell.fault.options(cell.position) + (["--paced"] if cell.paced else [])
    started = time.monotonic()
    emulator = Emulator(setup.emulator, images, options, folder / "emulator.log")
    # A copy of the project, so that its backups land in this run's folder.
    project = folder / "project.ptm"
    shutil.copyfile(setup.project, project)
    arguments = ["write", str(project)] if cell.direction == "write" else ["read", str(target)]
    try:
        exit_code, stderr = run_cli(setup.cli, [*arguments, "--port", emulator.device], setup.run_timeout)
    finally:
        emulator_exit = emulator.stop()
    if cell.direction == "write":
        # A success must leave the new images and one backup of the old ones.
        backup_right = backups_in(folder) == [setup.reference_backup]
        outcome = classify(exit_code, read_images(images) if backup_right or exit_code != 0 else None,
                           setup.new_images, setup.old_images)
    else:
        outcome = classify(exit_code, target.read_bytes() if target.is_file() else None, setup.reference_read,
                           SENTINEL)
    result = Result(cell, outcome, exit_code, time.monotonic() - started, emulator.command, emulator_exit,
                    stderr.strip())
    if not keep and not suspicious(result):
        shutil.rmtree(folder, ignore_errors=True)
    return result


def suspicious(result: Result) -> bool:
    """Wrong data reported as success, a hung configurator or a failed emulator."""
    return result.outcome == "success-wrong" or result.exit_code is None or result.emulator_exit != 0


# --- Setting up ----------------------------------------------------------------------------------

@dataclasses.dataclass
class Faultless:
    images: dict[str, bytes | None]  # on the emulator afterwards
    read: bytes | None               # the project file a read saved
    codes: list[int]                 # the codes of the requests, in order
    backups: list[bytes]             # the backups a write saved


def faultless_run(args: argparse.Namespace, work: Path, direction: str, images: dict[str, bytes]) -> Faultless:
    folder = Path(tempfile.mkdtemp(prefix=f"faultless-{direction}-", dir=work))
    put_images(folder / "controller", images)
    target = folder / "read.ptm"
    emulator = Emulator(Path(args.emulator), folder / "controller", [], folder / "emulator.log")
    project = folder / "project.ptm"
    shutil.copyfile(args.project, project)
    arguments = ["write", str(project)] if direction == "write" else ["read", str(target)]
    try:
        exit_code, stderr = run_cli(Path(args.cli), [*arguments, "--port", emulator.device], args.run_timeout)
    finally:
        emulator_exit = emulator.stop()
    if emulator_exit != 0:
        raise SetupError(f"the emulator of a faultless {direction} ended with {emulator_exit}")
    if exit_code != 0:
        raise SetupError(f"a faultless {direction} failed (exit {exit_code}): {stderr}")
    return Faultless(read_images(folder / "controller"), target.read_bytes() if target.is_file() else None,
                     counted_requests(folder / "emulator.log"), backups_in(folder))


def compile_project(cli: Path, project: Path, folder: Path) -> dict[str, bytes]:
    done = subprocess.run([str(cli), "compile", str(project), str(folder)], capture_output=True,
                          env=cli_environment())
    images = read_images(folder)
    if done.returncode != 0 or None in images.values():
        raise SetupError(f"zenod-cli compile {project} failed: {done.stderr.decode(errors='replace')}")
    return images


def with_second_call_delay(cli: Path, images: dict[str, bytes], work: Path) -> tuple[Path, dict[str, bytes]]:
    """A project like the given one whose pedestrian-call image does not end with 0, so that an
    answer without its last data byte cannot pass for the right one."""
    changed = dict(images)
    changed[PED_CALLS_FILE] = images[PED_CALLS_FILE][:-1] + bytes([PED_CALL2_DELAY])
    put_images(work / "changed", changed)
    project = work / "project.ptm"
    done = subprocess.run([str(cli), "decode", str(work / "changed"), str(project)], capture_output=True,
                          env=cli_environment())
    if done.returncode != 0:
        raise SetupError(f"zenod-cli decode failed: {done.stderr.decode(errors='replace')}")
    if compile_project(cli, project, work / "recompiled") != changed:
        raise SetupError("the project with a second pedestrian call delay does not compile back to its images")
    return project, changed


def prepare(args: argparse.Namespace, work: Path) -> Setup:
    cli, emulator, project = Path(args.cli), Path(args.emulator), Path(args.project)
    new_images = compile_project(cli, project, work / "compiled")
    if new_images[PED_CALLS_FILE][-1:] == b"\0":
        project, new_images = with_second_call_delay(cli, new_images, work)
        args.project = str(project)
        print(f"writing and reading {project}: {args.project_given} with a second pedestrian call delay of "
              f"{PED_CALL2_DELAY}, so that a short answer to read code {PED_CALLS_READ_CODE} shows", flush=True)
    old_images = {name: bytes(b ^ OLD_IMAGE_MASK for b in data) for name, data in new_images.items()}
    # The write reads the Controller first for its backup, which needs a
    # step-record size it can believe: the old set keeps the new one's.
    old_images[DIRECTIONS_FILE] = new_images[DIRECTIONS_FILE][:4] + old_images[DIRECTIONS_FILE][4:]

    write = faultless_run(args, work, "write", old_images)
    if write.images != new_images:
        raise SetupError("a faultless write did not leave the compiled images on the emulator")
    if len(write.backups) != 1:
        raise SetupError(f"a faultless write saved {len(write.backups)} backups, not one")
    read = faultless_run(args, work, "read", new_images)
    again = faultless_run(args, work, "read", new_images)
    if read.read is None or read.read != again.read or read.codes != again.codes:
        raise SetupError("two faultless reads differ")
    if PED_CALLS_READ_CODE not in read.codes:
        raise SetupError(f"a faultless read sent no request of code {PED_CALLS_READ_CODE}")
    return Setup(cli, emulator, Path(args.project), work, new_images, old_images, read.read, write.backups[0],
                 {"write": len(write.codes), "read": len(read.codes)},
                 read.codes.index(PED_CALLS_READ_CODE) + 1, args.run_timeout)


# --- The matrix ----------------------------------------------------------------------------------

def positions(requests: int, count: int, rng: random.Random) -> list[int]:
    """First, last, evenly spread ones and random ones between them."""
    chosen = {1, requests}
    inner = max(0, count - 2)
    spread = inner // 2
    for i in range(1, spread + 1):
        chosen.add(1 + round(i * (requests - 1) / (spread + 1)))
    while len(chosen) < min(count, requests):
        chosen.add(rng.randint(1, requests))
    return sorted(chosen)


def cell_positions(setup: Setup, direction: str, fault: Fault, base: list[int]) -> list[int]:
    if direction == "read" and fault.name in WRITE_ONLY_FAULTS:
        return []
    last = fault.last_position(setup.requests[direction])
    chosen = {min(p, last) for p in base}
    if fault.name == "short" and direction == "read":
        chosen.add(setup.ped_calls_position)
    return sorted(chosen)


def build_matrix(setup: Setup, args: argparse.Namespace, rng: random.Random) -> list[Cell]:
    faults = [f for f in FAULTS if f.name in args.faults]
    cells = []
    for direction in args.directions:
        requests = setup.requests[direction]
        base = list(range(1, requests + 1)) if args.every_position else positions(requests, args.positions, rng)
        for fault in faults:
            for position in cell_positions(setup, direction, fault, base):
                cells += [Cell(direction, fault, position, args.paced, run) for run in range(1, args.runs + 1)]
    if not args.paced:
        cells += [dataclasses.replace(c, paced=True) for c in cells if c.fault.name in args.paced_faults]
    rng.shuffle(cells)  # a time budget then leaves out a sample, not the last faults
    return cells


# --- Running and reporting -----------------------------------------------------------------------

def run_all(setup: Setup, cells: list[Cell], args: argparse.Namespace) -> tuple[list[Result], list[Cell]]:
    deadline = time.monotonic() + args.seconds if args.seconds else None
    results: list[Result] = []
    skipped: list[Cell] = []
    lock = threading.Lock()

    def one(cell: Cell) -> None:
        if deadline is not None and time.monotonic() >= deadline:
            with lock:
                skipped.append(cell)
            return
        result = run_cell(setup, cell, args.keep)
        with lock:
            results.append(result)
            if args.verbose:
                code = "hung" if result.exit_code is None else f"exit {result.exit_code}"
                print(f"  {result.cell.label()}: {result.outcome} ({code}, {result.seconds:.1f} s)", flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for future in [pool.submit(one, cell) for cell in cells]:
            future.result()
    return results, skipped


def report(setup: Setup, results: list[Result], skipped: list[Cell]) -> int:
    rows: dict[tuple[str, str], dict[str, int]] = {}
    for direction in DIRECTIONS:
        for fault in FAULTS:
            for paced in (False, True):
                mine = [r for r in results
                        if r.cell.direction == direction and r.cell.fault == fault and r.cell.paced == paced]
                if mine:
                    name = fault.name + (" (paced)" if paced else "")
                    rows[(direction, name)] = {o: sum(r.outcome == o for r in mine) for o in OUTCOMES}
    header = f"{'direction':<9} {'fault':<26}" + "".join(f" {o:>19}" for o in OUTCOMES)
    print(header)
    print("-" * len(header))
    for (direction, name), counts in rows.items():
        print(f"{direction:<9} {name:<26}" + "".join(f" {counts[o]:>19}" for o in OUTCOMES))
    print("-" * len(header))
    totals = {o: sum(r.outcome == o for r in results) for o in OUTCOMES}
    print(f"{'totals':<36}" + "".join(f" {totals[o]:>19}" for o in OUTCOMES))
    print(f"{len(results)} runs, {sum(r.seconds for r in results):.0f} s of runs")

    listings = (
        ("success-wrong", [r for r in results if r.outcome == "success-wrong"]),
        ("hung (zenod-cli killed after the run timeout)", [r for r in results if r.exit_code is None]),
        ("the emulator failed or had to be killed", [r for r in results if r.emulator_exit != 0]),
    )
    for title, listed in listings:
        if listed:
            print(f"\n{title}:")
            for r in sorted(listed, key=lambda r: (r.cell.direction, r.cell.fault.name, r.cell.position)):
                print(f"  {r.cell.label()}\n    {' '.join(r.emulator_command)}")
                if r.outcome != "success-wrong" and r.stderr_tail:
                    print(f"    zenod-cli: {r.stderr_tail.splitlines()[-1]}")
    if skipped:
        print(f"\n{len(skipped)} runs not started: the time budget was used up")
    if any(suspicious(r) for r in results):
        print(f"\nkept in {setup.work}")
        return 1
    return 0


# --- Command line --------------------------------------------------------------------------------

def parse_arguments(argv: list[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        description="Runs zenod-cli write and read against zenod-emulator with one line fault at a time "
                    "and counts the outcomes.")
    parser.add_argument("--cli", default=str(REPO / "build/src/cli/zenod-cli"), help="zenod-cli (%(default)s)")
    parser.add_argument("--emulator", default=str(REPO / "build/tools/emulator/zenod-emulator"),
                        help="zenod-emulator (%(default)s)")
    parser.add_argument("--project", default=str(REPO / "examples/crossroads.ptm"),
                        help="the project written and read (%(default)s)")
    parser.add_argument("--runs", type=int, default=1, help="runs of every cell (1)")
    parser.add_argument("--positions", type=int, default=6,
                        help="request positions per fault: first, last, half of the rest evenly spread, "
                             "the others at random (6)")
    parser.add_argument("--every-position", action="store_true",
                        help="every request of a faultless run instead of --positions")
    parser.add_argument("--paced", action="store_true", help="every run at the real 57600 baud")
    parser.add_argument("--paced-faults", default=None,
                        help="also run these faults paced, comma-separated (none; with --quick: "
                             f"{','.join(QUICK_PACED_FAULTS)})"),
    parser.add_argument("--jobs", type=int, default=2, help="runs at the same time (2)")
    parser.add_argument("--seconds", type=float, default=0,
                        help="start no run after this many seconds (0: no limit)")
    parser.add_argument("--quick", action="store_true",
                        help="3 positions, 1 run, unpaced, and the faults that need the real baud "
                             "rate to show also paced: about a minute")
    parser.add_argument("--seed", type=int, default=1, help="for the random positions (1)")
    parser.add_argument("--directions", default="write,read", help="write, read or both (%(default)s)")
    parser.add_argument("--faults", default=",".join(f.name for f in FAULTS), help="(%(default)s)")
    parser.add_argument("--run-timeout", type=float, default=240,
                        help="seconds before a zenod-cli run counts as hung (%(default)s)")
    parser.add_argument("--keep", action="store_true", help="keep every run's folder (otherwise only wrong ones)")
    parser.add_argument("--verbose", action="store_true", help="print every run")
    args = parser.parse_args(argv)
    args.project_given = args.project
    if args.quick:
        args.positions, args.runs = 3, 1
    if args.paced_faults is None:
        args.paced_faults = ",".join(QUICK_PACED_FAULTS) if args.quick else ""
    args.directions = [d for d in args.directions.split(",") if d]
    args.faults = [f for f in args.faults.split(",") if f]
    args.paced_faults = [f for f in args.paced_faults.split(",") if f]
    known = {f.name for f in FAULTS}
    if not set(args.directions) <= set(DIRECTIONS) or not set(args.faults + args.paced_faults) <= known:
        parser.error(f"directions: {', '.join(DIRECTIONS)}; faults: {', '.join(sorted(known))}")
    if args.runs < 1 or args.positions < 2 or args.jobs < 1:
        parser.error("--runs and --jobs at least 1, --positions at least 2")
    return args


def main(argv: list[str]) -> int:
    args = parse_arguments(argv)
    for path in (args.cli, args.emulator, args.project):
        if not Path(path).is_file():
            print(f"fault_campaign: {path} does not exist", file=sys.stderr)
            return 2
    work = Path(tempfile.mkdtemp(prefix="zenod-fault-campaign-"))
    try:
        setup = prepare(args, work)
    except SetupError as error:
        print(f"fault_campaign: {error} (see {work})", file=sys.stderr)
        return 2
    rng = random.Random(args.seed)
    cells = build_matrix(setup, args, rng)
    print(f"requests of a faultless run: write {setup.requests['write']}, read {setup.requests['read']} "
          f"(read code {PED_CALLS_READ_CODE} is request {setup.ped_calls_position}); "
          f"{len(cells)} runs, {args.jobs} at a time, seed {args.seed}", flush=True)
    try:
        results, skipped = run_all(setup, cells, args)
    except SetupError as error:
        print(f"fault_campaign: {error} (see {work})", file=sys.stderr)
        return 2
    status = report(setup, results, skipped)
    if status == 0 and not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
