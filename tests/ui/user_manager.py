#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The user's service manager of a GNOME session, on its session bus, as far
as GNOME Shell asks it:

    user_manager.py

On a player's GNOME the shell runs as a unit of the user's manager, which
has loaded IBus's unit and gnome-session's targets for X11 programs. The
shell then leaves IBus to that manager and asks it to start the X11
services when its Xwayland comes; where no manager answers, it forks
ibus-daemon itself from its threaded process, running JavaScript in the
child, and that child now and then hangs the shell at its start.

This answers those questions as that manager does: the IBus unit is
loaded, and gnome-session's X11 targets start and stop (they start nothing
here, as in a session where nothing is attached to them). Any other unit
is unknown to it, and any other call is refused as an unknown method; each
refused call is told on stderr. It runs until it is ended.
"""

import sys

# python3-gi, from Debian; the shebang names Debian's own Python for that.
import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS_NAME = "org.freedesktop.systemd1"
MANAGER_PATH = "/org/freedesktop/systemd1"
MANAGER = "org.freedesktop.systemd1.Manager"

# The units the shell asks about, as a player's session has them.
LOADED_UNITS = ("org.freedesktop.IBus.session.GNOME.service",)
X11_TARGETS = (
    "gnome-session-x11-services-ready.target",
    "gnome-session-x11-services.target",
)

INTERFACE = f"""
<node>
  <interface name="{MANAGER}">
    <method name="GetUnit">
      <arg name="name" type="s" direction="in"/>
      <arg name="unit" type="o" direction="out"/>
    </method>
    <method name="StartUnit">
      <arg name="name" type="s" direction="in"/>
      <arg name="mode" type="s" direction="in"/>
      <arg name="job" type="o" direction="out"/>
    </method>
    <method name="StopUnit">
      <arg name="name" type="s" direction="in"/>
      <arg name="mode" type="s" direction="in"/>
      <arg name="job" type="o" direction="out"/>
    </method>
    <signal name="JobRemoved">
      <arg name="id" type="u"/>
      <arg name="job" type="o"/>
      <arg name="unit" type="s"/>
      <arg name="result" type="s"/>
    </signal>
  </interface>
</node>
"""


def unit_path(name):
    """The object path the manager gives a unit: every byte but letters and
    digits written as _ and two hex digits."""
    return MANAGER_PATH + "/unit/" + "".join(
        c if c.isascii() and c.isalnum() else f"_{ord(c):02x}" for c in name
    )


class Manager:
    def __init__(self):
        self.jobs = 0

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        name = parameters.unpack()[0] if parameters.n_children() else ""
        if method == "GetUnit" and name in LOADED_UNITS:
            invocation.return_value(GLib.Variant("(o)", (unit_path(name),)))
        elif method in ("StartUnit", "StopUnit") and name in X11_TARGETS:
            # The job is done at once: nothing is attached to the target.
            self.jobs += 1
            job = f"{MANAGER_PATH}/job/{self.jobs}"
            invocation.return_value(GLib.Variant("(o)", (job,)))
            connection.emit_signal(
                None, MANAGER_PATH, MANAGER, "JobRemoved",
                GLib.Variant("(uoss)", (self.jobs, job, name, "done")))
        else:
            state = "loaded" if method == "GetUnit" else "found"
            refuse(invocation, method, name, "org.freedesktop.systemd1.NoSuchUnit",
                   f"Unit {name} not {state}.")


def refuse(invocation, method, name, error, message):
    print(f"user_manager: refused {method}({name}): {error}", file=sys.stderr, flush=True)
    invocation.return_dbus_error(error, message)


def tell_other_calls(_connection, message, incoming):
    """Calls of methods the manager does not offer, which Gio refuses as
    unknown methods, are told as well (this runs on Gio's own thread)."""
    if (incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL
            and message.get_destination() == BUS_NAME
            and message.get_member() not in ("GetUnit", "StartUnit", "StopUnit")):
        print(f"user_manager: asked {message.get_interface()}.{message.get_member()}"
              f" of {message.get_path()}", file=sys.stderr, flush=True)
    return message


def main():
    loop = GLib.MainLoop()
    manager = Manager()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    owned = []

    def on_bus(connection, _name):
        connection.add_filter(tell_other_calls)
        connection.register_object(MANAGER_PATH, node.interfaces[0], manager.call, None, None)

    def on_owned(_connection, _name):
        owned.append(True)

    def on_lost(_connection, _name):
        print(f"user_manager: {BUS_NAME} is not ours on the session bus", file=sys.stderr)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, BUS_NAME, Gio.BusNameOwnerFlags.DO_NOT_QUEUE,
                     on_bus, on_owned, on_lost)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    return 0 if owned else 1


if __name__ == "__main__":
    sys.exit(main())
