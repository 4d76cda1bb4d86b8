// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every text the game core shows, UTF-8. Full-width and half-width forms are
// distinct characters here and must stay as they are.

#include <string_view>

namespace kavelin::texts {

inline constexpr std::string_view kYourTurn = "あなたの番です";
inline constexpr std::string_view kMyTurn = "私の番です";
inline constexpr std::string_view kComputerPasses = "パスです";
// Ends in half-width " ! !".
inline constexpr std::string_view kYouWin = "あなたの勝ちです ! !";
// Small ぇ, then two fullwidth tildes U+FF5E.
inline constexpr std::string_view kYouLose = "あなたの負けぇ～～";
// Two full-width exclamation marks.
inline constexpr std::string_view kMatch = "勝負！！";
inline constexpr std::string_view kYouPass = "あなたはパスです";
inline constexpr std::string_view kEmpty = "";

}  // namespace kavelin::texts
