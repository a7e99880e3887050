#include "cli/csv.h"

namespace nuvelo::ledger_tool {

namespace {

class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : t_(text) {
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
  }

  std::vector<CsvRecord> records() {
    std::vector<CsvRecord> out;
    while (i_ < t_.size()) {
      if (atLineEnd(i_)) {  // empty line
        skipLineEnd();
        continue;
      }
      out.push_back(record());
    }
    return out;
  }

 private:
  // CR LF, LF or a lone CR (as older Mac editors end lines).
  bool atLineEnd(std::size_t k) const { return t_[k] == '\n' || t_[k] == '\r'; }
  std::size_t lineEndWidth(std::size_t k) const {
    return t_[k] == '\r' && k + 1 < t_.size() && t_[k + 1] == '\n' ? 2 : 1;
  }
  void skipLineEnd() {
    i_ += lineEndWidth(i_);
    ++line_;
  }

  CsvRecord record() {
    CsvRecord rec;
    rec.line = line_;
    const std::size_t start = i_;
    for (;;) {
      std::string field;
      if (t_[i_] == '"') {
        if (!quotedField(field, rec)) return resumeAtNextLine(std::move(rec), start);
      } else {
        while (i_ < t_.size() && t_[i_] != ',' && !atLineEnd(i_)) {
          if (t_[i_] == '"') {
            rec.error = "a quote inside an unquoted field — 引用符で囲まれていない欄に引用符があります";
            return resumeAtNextLine(std::move(rec), start);
          }
          field += t_[i_++];
        }
      }
      rec.fields.push_back(std::move(field));
      if (i_ >= t_.size()) return rec;
      if (t_[i_] != ',') {
        skipLineEnd();
        return rec;
      }
      ++i_;
      if (i_ >= t_.size() || atLineEnd(i_)) {
        rec.fields.emplace_back();
        if (i_ < t_.size()) skipLineEnd();
        return rec;
      }
    }
  }

  // At an opening quote; false (with the error set) when the field is broken.
  bool quotedField(std::string& field, CsvRecord& rec) {
    ++i_;
    while (i_ < t_.size()) {
      if (t_[i_] == '"') {
        if (i_ + 1 < t_.size() && t_[i_ + 1] == '"') {
          field += '"';
          i_ += 2;
          continue;
        }
        ++i_;
        if (i_ < t_.size() && t_[i_] != ',' && !atLineEnd(i_)) {
          rec.error = "text after a closing quote — 閉じ引用符の後に文字があります";
          return false;
        }
        return true;
      }
      if (atLineEnd(i_)) {  // kept in the field as it stands
        field.append(t_.substr(i_, lineEndWidth(i_)));
        skipLineEnd();
        continue;
      }
      field += t_[i_++];
    }
    rec.error = "a quoted field is not closed — 引用符が閉じていません";
    return false;
  }

  // An unclosed quote would take the rest of the text as one field: that
  // record stands for the line it starts on only, and reading goes on below it.
  CsvRecord resumeAtNextLine(CsvRecord rec, std::size_t start) {
    rec.fields.clear();
    if (rec.error.find("not closed") != std::string::npos) {
      i_ = start;
      line_ = rec.line;
    }
    while (i_ < t_.size() && !atLineEnd(i_)) ++i_;
    if (i_ < t_.size()) skipLineEnd();
    return rec;
  }

  std::string_view t_;
  std::size_t i_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::vector<CsvRecord> parseCsv(std::string_view text) { return CsvReader(text).records(); }

std::string csvField(std::string_view s) {
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace nuvelo::ledger_tool
