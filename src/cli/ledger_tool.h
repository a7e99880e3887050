#pragma once
// nuvelo-ledger: a companion tool over the diary's own files. It checks a
// folder for what the diary would silently mis-read, exports the recorded days
// and imports them back with the entry dialog's checks and the month-block
// rules. Everything is plain functions over streams, so that main() stays a
// one-liner and tests can run each command in memory; each command has its
// own header, gathered here.

#include "cli/backup_command.h"
#include "cli/backups_command.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/csv.h"
#include "cli/export_command.h"
#include "cli/import_command.h"
#include "cli/merge_command.h"
#include "cli/restore_command.h"
#include "cli/stats_command.h"
#include "cli/tool_support.h"
