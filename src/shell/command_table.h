// The single response table: every button id, menu command, internal command and message of every
// window, bound to its handler. A window's own responses are looked up before it.
#pragma once

#include <span>

namespace tessaril {

class ProgramWindow;

enum class CommandKind { Button, Menu, Internal, Message };

using CommandHandler = void (*)(ProgramWindow& window, int id);

struct CommandEntry {
  CommandKind kind;
  int id;
  CommandHandler handler;
};

inline constexpr int WM_DESTROY = 0x0002;

// Sorted by kind, then id; one entry per id.
std::span<const CommandEntry> CommandTable();

// Runs the table's response to the id on the window; returns false when the table has none.
bool DispatchCommand(ProgramWindow& window, CommandKind kind, int id);

}  // namespace tessaril
