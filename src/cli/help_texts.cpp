#include "cli/help_texts.h"

namespace nuvelo::ledger_tool {

const char kMainHelp[] =
    "nuvelo-ledger — Nuvelo の台帳ファイルを点検・書き出し・取り込み・集計します\n"
    "nuvelo-ledger — checks, exports and imports the ledger files of Nuvelo, and sums them up\n"
    "\n"
    "使い方 / Usage:\n"
    "  nuvelo-ledger check [FOLDER]\n"
    "  nuvelo-ledger export [--format csv|json] [--from YYYYMM] [--to YYYYMM] [FOLDER]\n"
    "  nuvelo-ledger import FILE.csv [--dry-run] [--wait SECONDS] [FOLDER]\n"
    "  nuvelo-ledger stats [--year YYYY] [--format text|json] [--today YYYY-MM-DD] [FOLDER]\n"
    "  nuvelo-ledger COMMAND --help\n"
    "\n"
    "FOLDER は NUVELO.INI と REDOZAV のあるフォルダです（省略時は現在のフォルダ）。\n"
    "FOLDER is the folder that holds NUVELO.INI and REDOZAV (default: the current folder).\n";

const char kCheckHelp[] =
    "使い方 / Usage: nuvelo-ledger check [FOLDER]\n"
    "\n"
    "NUVELO.INI と REDOZAV/*.pelrin を読み、日記が黙って読み違えるものを一件一行で報告します:\n"
    "37 の倍数でない長さ、01～12 でない月、同じ月の二つ目のブロック、月の日数より短いブロック、\n"
    "年の日数より多いレコード、Shift_JIS でないバイト、右寄せの数字でも空白でもない分、\n"
    "数値として読めない NOWYM、月が 01～12 でない NOWYM、目標の検査を通らない [GOAL]。\n"
    "\n"
    "Reads NUVELO.INI and REDOZAV/*.pelrin and reports, one line each, what the diary would\n"
    "silently mis-read: a length that is not a multiple of 37, a month field not 01-12, a second\n"
    "block of a month, a block shorter than its month, more records than the year has days,\n"
    "bytes that are not Shift_JIS, minutes that are not right-aligned digits or blank, a NOWYM\n"
    "that does not read as a number, a NOWYM whose month is not 01-12 and a [GOAL] whose values\n"
    "fail the goal's checks.\n"
    "\n"
    "終了コード / Exit status: 0 問題なし / healthy, 1 問題あり / something found, 2 使い方の誤り / usage error\n";

const char kExportHelp[] =
    "使い方 / Usage: nuvelo-ledger export [--format csv|json] [--from YYYYMM] [--to YYYYMM] [FOLDER]\n"
    "\n"
    "記録のある日（分かひとことが空白でない日）を日付順に標準出力へ書き出します。\n"
    "列: date (YYYY-MM-DD), weekday (日～土), minutes, repetitions (NUVELO.INI の RIZUMU から日記と同じ計算), note。\n"
    "  --format csv    RFC 4180 の CSV、UTF-8（BOM 付き）、見出し行、CRLF（既定）\n"
    "  --format json   一行に一つの JSON オブジェクト\n"
    "  --from, --to    この年月（YYYYMM）から／までに限ります（両端を含む）\n"
    "\n"
    "Writes every recorded day (minutes or note not blank) in calendar order to standard output.\n"
    "Columns: date (YYYY-MM-DD), weekday (日..土), minutes, repetitions (from RIZUMU of NUVELO.INI,\n"
    "computed as the diary does), note.\n"
    "  --format csv    RFC 4180 CSV in UTF-8 with a BOM, a header line and CRLF (default)\n"
    "  --format json   JSON lines, one object a line\n"
    "  --from, --to    limit to months from / up to YYYYMM (both included)\n"
    "\n"
    "終了コード / Exit status: 0 成功 / done, 1 失敗 / failed, 2 使い方の誤り / usage error\n";

const char kImportHelp[] =
    "使い方 / Usage: nuvelo-ledger import FILE.csv [--dry-run] [--wait SECONDS] [FOLDER]\n"
    "\n"
    "export の CSV を台帳へ取り込みます。列 date, minutes, note を使い、weekday と repetitions は\n"
    "あっても無視します。各日は入力画面と同じ検査を受け、通らない行は行番号と警告文で報告します。\n"
    "通った日は月ごとに台帳へ書き込み（一つのファイルに一回、安全な置き換え）、月の他の日は\n"
    "そのまま残ります。取り込みの間は記帳フォルダをロックします（Nuvelo も開いている間ロックします）。\n"
    "  --dry-run         報告だけして書き込みません\n"
    "  --wait SECONDS    フォルダが使用中なら、空くまで最大この秒数待ちます（既定 0）\n"
    "\n"
    "Reads a CSV as export writes it into the ledger. The columns date, minutes and note are used;\n"
    "weekday and repetitions are ignored when present. Every day gets the entry dialog's checks;\n"
    "refused lines are reported with their line numbers and the dialog's warning. Accepted days\n"
    "are written month by month (one atomic write a file); the other days of a month keep what\n"
    "they hold. The folder is locked while the import runs (Nuvelo locks it while it is open).\n"
    "  --dry-run         report only, write nothing\n"
    "  --wait SECONDS    when the folder is in use, wait at most this long for it (default 0)\n"
    "\n"
    "終了コード / Exit status: 0 すべて取り込み / all imported, 1 拒否された行や失敗あり / lines refused\n"
    "or failed, 2 使い方の誤り / usage error, 3 フォルダが使用中 / the folder is in use\n";

const char kStatsHelp[] =
    "使い方 / Usage: nuvelo-ledger stats [--year YYYY] [--format text|json] [--today YYYY-MM-DD] [FOLDER]\n"
    "\n"
    "日記の「記録の推移」と同じ数字を出します: 合計の分・遍・唱題日数、今の連続と最長の連続、\n"
    "今年と直近30日の平均、NUVELO.INI の [GOAL] の目標（達成、残り、1日あたりに必要な遍数と分、\n"
    "直近30日のペースでの達成見込み日、終了日に間に合うか）、年ごと・月ごとの合計。\n"
    "今日より後の日は数えません。\n"
    "  --year YYYY     年と月の一覧をこの年に限ります（ほかの数字は変わりません）\n"
    "  --format text   日本語と英語の文（既定）\n"
    "  --format json   一つの JSON オブジェクト、日付は YYYY-MM-DD\n"
    "  --today         今日の日付（既定はこのコンピューターの日付）\n"
    "\n"
    "Prints the figures of the diary's 記録の推移 window: total minutes, repetitions and days\n"
    "chanted, the current and the longest streak, the averages of this year and of the last 30\n"
    "days, the goal of [GOAL] in NUVELO.INI (reached, remaining, repetitions and minutes needed a\n"
    "day, the day it is reached at the pace of the last 30 days, whether it can be met by its end\n"
    "day) and the totals by year and by month. Days after today are left out.\n"
    "  --year YYYY     limit the year and month lists to this year (the other figures stay)\n"
    "  --format text   Japanese and English text (default)\n"
    "  --format json   one JSON object, dates as YYYY-MM-DD\n"
    "  --today         the day taken as today (default: the system's local date)\n"
    "\n"
    "終了コード / Exit status: 0 成功 / done, 1 失敗 / failed, 2 使い方の誤り / usage error\n";

}  // namespace nuvelo::ledger_tool
