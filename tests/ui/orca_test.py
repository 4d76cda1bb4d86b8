#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game played to the end by keyboard alone, as a blind player plays it,
with the Orca screen reader listening: every step checks what Orca sent to
speech (the squares under the cursor, both moves of each turn, the turn
texts, the passes and the result) against a model of the board that the test
keeps from nothing but what it heard.

    orca_test.py PROGRAM

It starts its own headless desktop: an X server, the openbox window manager,
a session bus with the accessibility bus, speech-dispatcher on a silent
audio device and Orca with its debug log, and it ends every process it
started. Orca now and then hears the program register and then nothing at
all; the whole session is then started afresh, a few times at most.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time


# Now and then, on a busy machine, the session's new X server refuses the
# window manager's connection at the session's start, and takes the
# program's a moment later: with no window manager the program's window is
# never made active, and Orca, which reads a window as it becomes active,
# hears the program register and nothing more. The program starts only
# once the window manager manages the screen; a session whose window
# manager could not open the display exits with this code before the
# program ever ran and is started afresh, logged, at most this often.
NO_WINDOW_MANAGER = 75
SESSIONS = 3
# What the bridge prints when the screen reader answered a key too late.
BRIDGE_FAULTS = ("keyEventError", "notifyKeyboardListenerCallback with no queued key")
# What else the program may print, none of it the program's to prevent: the
# toolkit's bridge does not know one of the events Orca 48 listens for, and
# says so as Orca registers; and it notes each question Orca asks about an
# object already gone, such as a closed pass box's button.
TOOLKIT_NOTES = BRIDGE_FAULTS + ('Subscription string not handled: "Window:Destroy:"',
                                 "Could not find accessible on path")

DIGITS = "１２３"
NUMERALS = "一二三四五六七八九"
SQUARE = "[１２３][一二三四五六七八九]"
YOUR_TURN = "あなたの番です"
WIN = "あなたの勝ちです ! !"
LOSE = "あなたの負けぇ～～"
HUMAN_PASS = "あなたはパスです"
COMPUTER_PASS = "コンピュータはパスです"
TITLE = "Kavelin  Ｖｅｒ ２．３"
REFUSED = "動かせません"
# A square's name: the square and what stands on it.
SQUARE_NAME = re.compile(SQUARE + " (?:歩|と|空き)")


class Failure(Exception):
    pass


def square_text(row, column):
    return DIGITS[column - 1] + NUMERALS[row - 1]


def parse_square(text):
    return NUMERALS.index(text[1]) + 1, DIGITS.index(text[0]) + 1


# ---------------------------------------------------------------------------
# The board as the player knows it, from what was said.

class Board:
    def __init__(self):
        self.start()

    def start(self):
        self.cells = {}
        for row in range(1, 10):
            for column in range(1, 4):
                self.cells[row, column] = "c" if row <= 3 else "h" if row >= 7 else "."

    def name(self, row, column):
        what = {"h": "歩", "c": "と", ".": "空き"}[self.cells[row, column]]
        return square_text(row, column) + " " + what

    def landing(self, row, column):
        """Where the piece on (row, column) lands, or None."""
        side = self.cells[row, column]
        enemy = "c" if side == "h" else "h"
        step = -1 if side == "h" else 1
        ahead = row + step
        while 1 <= ahead <= 9 and self.cells[ahead, column] == enemy:
            ahead += step
        if 1 <= ahead <= 9 and self.cells[ahead, column] == ".":
            return ahead
        return None

    def move(self, side, start, end):
        (row, column), (to, to_column) = start, end
        if to_column != column or self.cells[row, column] != side:
            raise Failure(f"told of a move {start} -> {end} of '{side}' on\n{self}")
        if self.landing(row, column) != to:
            raise Failure(f"told of a move {start} -> {end} the rule does not allow on\n{self}")
        self.cells[row, column] = "."
        self.cells[to, column] = side

    def distance(self, row, column):
        return row - self.landing(row, column) if self.landing(row, column) else 0

    def human_move(self, plan):
        """The player's choice: the shortest move, the back piece first (which
        leaves the computer, at level 2, without a move now and then), or
        the longest jump, the front piece first (which, at level 1, leaves
        the player without one now and then)."""
        moves = [(row, column) for row in range(1, 10) for column in range(1, 4)
                 if self.cells[row, column] == "h" and self.landing(row, column)]
        if not moves:
            return None
        if plan == "shortest":
            return max(moves, key=lambda m: (-self.distance(*m), m[0], -m[1]))
        return max(moves, key=lambda m: (self.distance(*m), -m[0], -m[1]))

    def __str__(self):
        return "\n".join(
            "".join(self.cells[row, column] for column in (3, 2, 1)) for row in range(1, 10))


# ---------------------------------------------------------------------------
# What Orca said, read from its debug log.

# Orca 43 writes "SPEECH OUTPUT: 'text'{voice}", Orca 48 puts a space before
# the voice.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?[\[{]")
# Orca 48 speaks a notice's role as an utterance of its own before its text.
NOTICE_ROLE = "notification"
# The role Orca names a message box by.
ALERT_ROLE = "alert"


class Speech:
    def __init__(self, log_path):
        self.path = log_path
        self.offset = 0
        self.pending = []
        self.transcript = []

    def next(self):
        """The next utterance not read yet, or None."""
        # A notice's role alone waits for its text.
        if self.pending in ([], [NOTICE_ROLE]):
            try:
                with open(self.path, "rb") as log:
                    log.seek(self.offset)
                    data = log.read()
            except FileNotFoundError:
                return None
            end = data.rfind(b"\n") + 1
            self.offset += end
            for line in data[:end].decode("utf-8", errors="replace").splitlines():
                match = SPOKEN.search(line)
                if not match:
                    continue
                said = match.group(1).strip()
                if self.pending and self.pending[-1] == NOTICE_ROLE:
                    self.pending[-1] += " " + said
                else:
                    self.pending.append(said)
                self.transcript.append(said)
        if self.pending in ([], [NOTICE_ROLE]):
            return None
        return self.pending.pop(0)

    def settle(self, quiet=0.4, timeout=5.0):
        """Waits until Orca has been quiet for a while, and forgets what it
        said until then."""
        deadline = time.monotonic() + timeout
        last = time.monotonic()
        while time.monotonic() - last < quiet and time.monotonic() < deadline:
            while self.next() is not None:
                last = time.monotonic()
            time.sleep(0.05)

    def wait_for(self, accept, timeout=8.0, what="speech"):
        """Reads until `accept(utterance)` gives a result; returns it."""
        deadline = time.monotonic() + timeout
        heard = []
        while True:
            utterance = self.next()
            if utterance is not None:
                heard.append(utterance)
                result = accept(utterance)
                if result is not None:
                    return result
                continue
            if time.monotonic() > deadline:
                raise Failure(f"waited {timeout} s for {what}; heard {heard!r}")
            time.sleep(0.05)


def box_moves(utterance):
    """The moves a pass box's name tells before its text, or None."""
    text = utterance.removeprefix(ALERT_ROLE).strip().rstrip(".")
    if not text.endswith(HUMAN_PASS):
        return None
    text = text.removesuffix(HUMAN_PASS).rstrip("、")
    return text if re.match(f"(コンピュータ )?{SQUARE} → ", text) else None


def notification(utterance):
    """The text of a notice the program gave, or None."""
    if utterance.startswith(NOTICE_ROLE + " "):
        return utterance[len(NOTICE_ROLE + " "):].rstrip(".")
    return None


# ---------------------------------------------------------------------------
# The session.

class Session:
    def __init__(self, program, workdir):
        self.program = program
        self.dir = workdir
        self.processes = []
        env = dict(os.environ)
        env.update({
            "XDG_RUNTIME_DIR": os.path.join(workdir, "run"),
            "XDG_CONFIG_HOME": os.path.join(workdir, "config"),
            "XDG_DATA_HOME": os.path.join(workdir, "data"),
            "XDG_CACHE_HOME": os.path.join(workdir, "cache"),
            "HOME": os.path.join(workdir, "home"),
            "LANG": "C.UTF-8",
            "KAVELIN_ORCA_SESSION": workdir,
        })
        for name in ("XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "HOME"):
            os.makedirs(env[name], mode=0o700, exist_ok=True)
        self.env = env
        # speech-dispatcher on a silent device: with no sound card its
        # audio waits for ever, and Orca with it.
        speechd = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", speechd)
        with open(os.path.join(speechd, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
        self.prefs = os.path.join(workdir, "orca")
        os.makedirs(self.prefs)
        with open(os.path.join(self.prefs, "orca-customizations.py"), "w") as custom:
            custom.write("from orca import debug\n"
                         "if debug.debugFile:\n"
                         "    debug.debugFile.reconfigure(line_buffering=True)\n")
        self.log = os.path.join(workdir, "orca.log")
        self.speech = Speech(self.log)
        # What was pressed and what Orca said to it, kept to be shown only
        # when the test fails, so that the reason stands first and whole.
        self.steps = []

    def start(self, command, name):
        out = open(os.path.join(self.dir, name + ".out"), "w")
        process = subprocess.Popen(command, env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, command):
        subprocess.run(command, env=self.env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def wait_for_bus_name(self, name, timeout=30.0):
        """Waits until `name` has an owner on the session bus, without
        having it started by the asking."""
        deadline = time.monotonic() + timeout
        while True:
            reply = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                 "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=10)
            if "boolean true" in reply.stdout:
                return
            if time.monotonic() > deadline:
                raise Failure(f"{name} had no owner on the session bus after {timeout} s")
            time.sleep(0.05)

    def bridge_faults(self):
        """The lines so far in which the program's accessibility bridge said
        it lost a key."""
        with open(os.path.join(self.dir, "kavelin.out"), errors="replace") as out:
            return [line.strip() for line in out if any(fault in line for fault in BRIDGE_FAULTS)]

    def wait_for_window_manager(self, openbox, timeout=30.0):
        """Waits until openbox says on the root window that it manages the
        screen."""
        deadline = time.monotonic() + timeout
        while True:
            said = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  timeout=10)
            if "window id #" in said.stdout:
                return
            if openbox.poll() is not None:
                with open(os.path.join(self.dir, "openbox.out"), errors="replace") as out:
                    words = out.read().strip()
                if "Failed to open the display" in words:
                    # Whether the server takes a connection now tells a
                    # server slow to open from one that is gone.
                    now = subprocess.run(["xdpyinfo"], env=self.env, stdin=subprocess.DEVNULL,
                                         capture_output=True, timeout=10).returncode == 0
                    print(f"openbox could not open the display {self.env.get('DISPLAY')}, "
                          f"which {'takes' if now else 'refuses'} a connection now", flush=True)
                    sys.exit(NO_WINDOW_MANAGER)
                raise Failure(f"openbox ended with {openbox.returncode} at its start: {words!r}")
            if time.monotonic() > deadline:
                raise Failure(f"openbox did not manage the screen within {timeout} s")
            time.sleep(0.05)

    def open_desktop(self):
        self.wait_for_window_manager(self.start(["openbox"], "openbox"))
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "at-spi")
        self.wait_for_bus_name("org.a11y.Bus")
        self.run(["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility",
                  "true"])
        self.orca = self.start(["orca", "-u", self.prefs, "--debug-file", self.log], "orca")
        try:
            self.speech.wait_for(lambda u: u if "Screen reader on" in u else None, 30,
                                 "Orca to start")
        except Failure:
            with open(os.path.join(self.dir, "orca.out"), errors="replace") as out:
                if "Another screen reader process is already running" in out.read():
                    raise Failure("another Orca of this user runs outside this test's session, so "
                                  "the test cannot run: end it, or run the test as root, which "
                                  "gives it a process namespace of its own")
            raise

    def start_game(self):
        self.game = self.start([self.program], "kavelin")
        self.speech.wait_for(lambda u: u if u.startswith(TITLE) else None, 15,
                             "the window to be read")
        self.speech.wait_for(lambda u: u if u.startswith("閉じる(C)") else None, 8,
                             "the Close button to take the focus")

    def key(self, key):
        subprocess.run(["xdotool", "key", "--delay", "60", key], env=self.env, check=True,
                       timeout=10)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in self.processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        # speech-dispatcher and its synthesizer leave the process tree as
        # daemons: they are found by the session's mark in their environment.
        mark = ("KAVELIN_ORCA_SESSION=" + self.dir).encode()
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or int(pid) == os.getpid():
                continue
            try:
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    if mark in environ.read().split(b"\0"):
                        os.kill(int(pid), signal.SIGKILL)
            except (OSError, ValueError):
                pass


# ---------------------------------------------------------------------------
# Playing.

class Player:
    def __init__(self, session):
        self.session = session
        self.speech = session.speech
        self.board = Board()
        self.seen = set()
        # The moves each pass box was read with.
        self.boxes = []

    def log(self, step, said):
        self.session.steps.append(f"  {step:28} {said}")

    def press(self, key, expect, what, timeout=8.0):
        self.session.key(key)
        said = self.speech.wait_for(expect, timeout, what)
        self.log(key, said)
        return said

    def press_until_notice(self, key, what):
        return self.press(key, notification, what)

    def cursor_to(self, row, column):
        """Types the square, and checks it is read as the board stands."""
        digit_column, digit_row = str(column), str(row)
        self.speech.settle()
        self.session.key(digit_column)
        expected = self.board.name(row, column)
        # A square is read as the focus comes to it, or as a notice when the
        # cursor was on it already. On a busy machine Orca may still be
        # reading the square the focus came back to after a menu or a box,
        # as it stood then: the test waits for the square as it stands.
        target = square_text(row, column) + " "
        readings = []

        def reading(utterance):
            text = (notification(utterance) or utterance).rstrip(".")
            if not text.startswith(target):
                return None
            readings.append(text)
            return text if text == expected else None

        try:
            self.press(digit_row, reading, f"the square {expected}")
        except Failure:
            if readings:
                raise Failure(f"the cursor on {square_text(row, column)} read {readings[-1]!r}, "
                              f"the board holds {expected!r}")
            raise

    def tell(self, told, moved_human=None):
        """Applies what a notice told to the board; returns its last phrase."""
        phrases = told.split("、")
        for phrase in phrases:
            if phrase == "新規対局":
                self.board.start()
                self.seen.add("new game")
            elif re.fullmatch(r"レベル　[１２]", phrase):
                self.seen.add("level")
            elif match := re.fullmatch(f"(コンピュータ )?({SQUARE}) → ({SQUARE})", phrase):
                side = "c" if match.group(1) else "h"
                start, end = parse_square(match.group(2)), parse_square(match.group(3))
                if side == "h" and moved_human is not None and start != moved_human:
                    raise Failure(f"pressed {moved_human}, told of {phrase}")
                self.board.move(side, start, end)
                self.seen.add("human move" if side == "h" else "computer move")
            elif phrase == COMPUTER_PASS:
                self.seen.add("computer pass")
            elif phrase == YOUR_TURN:
                self.seen.add("turn")
            elif phrase in (WIN, LOSE):
                self.seen.add("result")
            else:
                raise Failure(f"a phrase the test does not know: {phrase!r} in {told!r}")
        return phrases[-1]

    def new_game(self, level):
        """A new game from the board: by a level of the menu, or by 新規対局."""
        if level is not None:
            self.open_menu_bar()
            self.press("Down", lambda u: u if u.startswith("ゲームレベル") else None, "ゲームレベル")
            self.press("Right", lambda u: u if "レベル　１" in u else None, "レベル　１")
            if level == "レベル　２":
                self.press("Down", lambda u: u if "レベル　２" in u else None, "レベル　２")
            told = self.press_until_notice("Return", "the new game")
            expected = f"{level}、新規対局、{YOUR_TURN}"
        else:
            self.speech.settle()
            self.press("shift+Tab", lambda u: u if u.startswith("新規対局") else None, "新規対局")
            told = self.press_until_notice("space", "the new game")
            expected = f"新規対局、{YOUR_TURN}"
            self.press("Tab", lambda u: u if re.match(SQUARE, u) else None, "the board's square")
        if told != expected:
            raise Failure(f"the new game was told as {told!r}, not {expected!r}")
        self.tell(told)

    def open_menu_bar(self):
        # Alt alone opens the menu bar. The program keeps it so while the
        # accessibility bridge hands the keys on late, so a lost Alt fails,
        # with what the bridge said of its keys at that moment.
        self.speech.settle(quiet=1.0)
        faults = self.session.bridge_faults()
        try:
            return self.press("alt", lambda u: u if u.startswith("ファイル") else None,
                              "the menu bar", timeout=8.0)
        except Failure as failure:
            lost = self.session.bridge_faults()[len(faults):]
            raise Failure(f"{failure}; the accessibility bridge said meanwhile: {lost!r}")

    def answer(self, what):
        """The next notice, or the first words of the next pass box, as Orca
        read them."""
        def news(utterance):
            told = notification(utterance)
            # A notice that only names a square is the cursor's, read again.
            if told is not None and not SQUARE_NAME.fullmatch(told):
                return utterance
            if utterance.startswith(ALERT_ROLE) or HUMAN_PASS in utterance:
                return utterance
            return None

        return self.speech.wait_for(news, 8, what)

    def read_pass_box(self, first):
        """The moves read with the pass box, from its first words on: its
        role, then its name, the moves that led to it and its text."""
        heard = [first]
        while HUMAN_PASS not in heard[-1]:
            heard.append(self.speech.wait_for(lambda u: u, 5, f"{HUMAN_PASS!r} after {heard!r}"))
        moves = [told for told in map(box_moves, heard) if told]
        if len(moves) != 1:
            raise Failure(f"the pass box was read as {heard!r}, not once with the moves before it")
        # The same moves may lead to two boxes of one game (a piece follows
        # another along its column), so a box is not known by its moves: an
        # earlier box read in place of this one tells moves the board no
        # longer allows, which tell() refuses, and one read while the test
        # waited for something else is heard more often than a box was read
        # with its moves, which check_no_box_read_again() refuses.
        self.boxes.append(moves[0])
        return moves[0]

    def check_no_box_read_again(self):
        """Every pass box's moves were heard as often as a box was read with
        them, also where the test was waiting for something else."""
        heard = [told for told in map(box_moves, self.speech.transcript) if told]
        again = [told for told in set(heard) if heard.count(told) > self.boxes.count(told)]
        if again:
            raise Failure(f"an earlier pass box was read again: {sorted(again)!r}")

    def move(self, plan):
        """One move of the player; True while the game goes on."""
        pick = self.board.human_move(plan)
        if pick is None:
            raise Failure(f"no move for the player, and no pass box, on\n{self.board}")
        self.cursor_to(*pick)
        self.session.key("Return")
        said = self.answer("the moves of the turn")
        moved_human = pick
        while notification(said) is None:
            # The pass box; the moves that led to it are read with it.
            self.log("Return", said)
            self.seen.add("human pass")
            told = self.read_pass_box(said)
            self.log("(pass box)", told)
            self.tell(told, moved_human)
            moved_human = None
            self.session.key("Return")
            said = self.answer("the moves after the pass box")
        self.log("Return", said)
        last = self.tell(notification(said), moved_human)
        if last in (WIN, LOSE):
            return False
        if last != YOUR_TURN:
            raise Failure(f"a turn ended on {last!r}")
        return True


    def read_board_by_flat_review(self):
        """Reads the whole window line by line in Orca's flat review and
        checks every square it names against the board."""
        names = {}

        def read(key):
            self.session.key(key)
            line = self.speech.wait_for(lambda u: u, 5, "a line of flat review")
            for name in SQUARE_NAME.findall(line):
                names[parse_square(name)] = name
            return line

        # Up to the menu bar, then down to the Close button, a line a key.
        self.speech.settle()
        line = read("KP_Up")
        for _ in range(20):
            if "ファイル" in line:
                break
            line = read("KP_Home")
        for _ in range(25):
            if "閉じる" in line:
                break
            line = read("KP_Prior")
        # Orca keeps the keys of flat review to itself; on a busy machine
        # its answers come late, after the toolkit has stopped waiting, and a
        # late answer can take the next key typed with it.
        self.speech.settle(quiet=1.0)
        self.log("(flat review)", f"{len(names)} squares read")
        for square, name in names.items():
            if name != self.board.name(*square):
                raise Failure(f"flat review read {name!r}, the board holds "
                              f"{self.board.name(*square)!r}")
        if len(names) != 27:
            raise Failure(f"flat review read {len(names)} squares: {sorted(names)}")
        self.seen.add("flat review")


def play(session):
    player = Player(session)
    say = player.log
    # Tab goes 閉じる, 新規対局, the board; the cursor starts on the front
    # piece of column 1, which cannot move before any game.
    player.press("Tab", lambda u: u if u.startswith("新規対局") else None, "新規対局")
    player.press("Tab", lambda u: u if u.startswith("１七 歩") else None, "the front piece of column 1")
    told = player.press_until_notice("Return", "the refusal")
    if told != REFUSED:
        raise Failure(f"a press before the first game was told as {told!r}")

    # The About box reads all its texts.
    player.open_menu_bar()
    player.press("Right", lambda u: u if u.startswith("ヘルプ") else None, "ヘルプ")
    player.press("Down", lambda u: u if u.startswith("バージョン情報") else None, "バージョン情報")
    session.key("Return")
    about = []

    def until_ok(utterance):
        about.append(utterance)
        return utterance if utterance.startswith("OK") else None

    session.speech.wait_for(until_ok, 8, "the About box")
    about_text = " ".join(about)
    say("(About box)", about_text)
    for text in ("ﾊﾞｰｼﾞｮﾝ情報", "Kavelin", "Version 2.3", "© 2026 Kavelin の作者たち"):
        if text not in about_text:
            raise Failure(f"the About box was read without {text!r}: {about_text!r}")
    player.press("Return", lambda u: u if u.startswith(TITLE) or re.match(SQUARE, u) else None,
                 "the window again")

    # Level 2 from the menu: a setting starts a new game.
    player.new_game("レベル　２")

    # Up to three games: at level 2 the computer passes in nearly every game
    # of the shortest moves; at level 1 the longest jumps leave the player
    # without a move in one game of two.
    games = [("shortest", None), ("longest", "レベル　１"), ("longest", None)]
    for number, (plan, level) in enumerate(games, 1):
        if number > 1:
            player.new_game(level)
        session.steps.append(f"game {number}, {plan} moves")
        moves = 1
        while player.move(plan):
            moves += 1
            if moves == 12 and number <= 2:
                player.read_board_by_flat_review()
        session.steps.append(f"  the game ended after {moves} moves of the player")
        if number == 1:
            player.read_board_by_flat_review()
        if {"human pass", "computer pass"} <= player.seen:
            break

    required = {"new game", "level", "human move", "computer move", "turn", "result",
                "flat review"}
    missing = required - player.seen
    if missing:
        raise Failure(f"never heard: {sorted(missing)}")
    if not {"human pass", "computer pass"} & player.seen:
        raise Failure(f"no pass in {number} games")
    print(f"heard: {sorted(player.seen)} in {number} games", flush=True)

    # 閉じる(C) ends the program.
    player.speech.settle()
    player.check_no_box_read_again()
    player.press("shift+Tab", lambda u: u if u.startswith("新規対局") else None, "新規対局")
    player.press("shift+Tab", lambda u: u if u.startswith("閉じる") else None, "閉じる(C)")
    session.key("space")
    try:
        code = session.game.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("閉じる(C) did not end the program")
    if code != 0:
        raise Failure(f"the program ended with status {code}")
    with open(os.path.join(session.dir, "kavelin.out"), errors="replace") as out:
        printed = [line.strip() for line in out
                   if line.strip() and not any(note in line for note in TOOLKIT_NOTES)]
    if printed:
        raise Failure(f"the program printed {len(printed)} lines, the first: {printed[0]!r}")


def in_session(program):
    workdir = tempfile.mkdtemp(prefix="kavelin-orca-")
    session = Session(program, workdir)
    try:
        session.open_desktop()
        session.start_game()
        play(session)
        return 0
    except (Failure, subprocess.SubprocessError) as failure:
        print(f"FAIL: {failure}", flush=True)
        print("The last 30 steps:", *session.steps[-30:], sep="\n")
        print("Orca's speech, last 25 lines:", *session.speech.transcript[-25:], sep="\n  ")
        # The program's own words: a sanitizer's report, the toolkit's warnings.
        with open(os.path.join(workdir, "kavelin.out"), errors="replace") as out:
            said = [line.rstrip("\n") for line in out]
        print("The program's output, last 40 lines:", *said[-40:], sep="\n  ")
        return 1
    finally:
        session.close()
        if "KAVELIN_KEEP_SESSION" not in os.environ:
            shutil.rmtree(workdir, ignore_errors=True)


def session_command(program):
    return ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "dbus-run-session", "--",
            sys.executable, os.path.abspath(__file__), "--in-session", program]


def die_with_parent():
    """Has the kernel end this child if the test itself is killed."""
    import ctypes
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def wait_for_orphans(seconds=10):
    """Waits, as a namespace's first process, for the processes left in it.

    xvfb-run tells its X server to end without waiting for it, and the
    server, ended with the namespace before it is done, would leave its lock
    file in /tmp for good; the processes left are this one's children now.
    """
    def give_up(signum, frame):
        raise TimeoutError

    # Each wait blocks until a child ends; after `seconds` the alarm ends
    # the waiting, whatever is left.
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(seconds)
    try:
        while True:
            os.wait()
    except (ChildProcessError, TimeoutError):
        pass
    finally:
        signal.alarm(0)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--in-session":
        sys.exit(in_session(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "--in-namespace":
        # The first process of the namespace: when it ends, so does every
        # process in it, daemons included.
        code = subprocess.run(session_command(sys.argv[2]), stdin=subprocess.DEVNULL).returncode
        wait_for_orphans()
        sys.exit(code)
    if len(sys.argv) != 2:
        sys.exit("usage: orca_test.py PROGRAM")
    program = os.path.abspath(sys.argv[1])
    command = session_command(program)
    # As root, in a process namespace of its own: Orca refuses to start while
    # another Orca of the same user runs anywhere on the machine, and all the
    # session's processes end with the namespace.
    if os.geteuid() == 0 and shutil.which("unshare"):
        command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child",
                   sys.executable, os.path.abspath(__file__), "--in-namespace", program]
    for session in range(1, SESSIONS + 1):
        code = subprocess.run(command, stdin=subprocess.DEVNULL,
                              preexec_fn=die_with_parent).returncode
        if code != NO_WINDOW_MANAGER:
            sys.exit(code)
        print(f"session {session}: no window manager; a fresh session", flush=True)
    sys.exit(1)


if __name__ == "__main__":
    main()
