// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

#include <memory>

namespace kavelin {

// The application object on whichever display the toolkit picks: Wayland or
// X11, as QT_QPA_PLATFORM and the session say. Where the toolkit can reach
// none, or cannot load the plugin asked for, it would abort; instead this
// says so in a desktop user's words, followed by the toolkit's own reasons,
// and ends the process with status 1. It opens no display connection of its
// own, so when the toolkit takes Wayland no X server is woken for nothing.
// `argc` must outlive the application.
std::unique_ptr<QApplication> StartOnDisplay(int& argc, char** argv);

}  // namespace kavelin
