/*
 * Gathers scaled copies of frames and lays them out as a numbered, labelled grid in one PNG. Names
 * and copies sit in two lists under the same index, filled together by add. Nothing is drawn or
 * written until write runs, because the cell size depends on the largest copy.
 */
#include "support/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/io/PictureEncoder.h"
#include "platform/text/TextField.h"

namespace testsupport {

namespace {

constexpr int kGap = 12;
constexpr int kLabelHeight = 44;
constexpr double kLabelSize = 14;
constexpr std::uint32_t kPaper = 0xFFF2F2F2;
constexpr std::uint32_t kInk = 0x202020;

}  // namespace

void ContactSheet::add(const std::string& name, const platform::BitmapData& frame) {
  // A tiny frame could round to zero, so each side is kept at one pixel or more.
  int w = std::max(1, static_cast<int>(std::lround(frame.width() * SCALE)));
  int h = std::max(1, static_cast<int>(std::lround(frame.height() * SCALE)));
  auto shot = std::make_shared<platform::BitmapData>(w, h, false, 0xFF000000);
  shot->draw(frame, platform::Matrix::scaling(SCALE, SCALE), {}, std::nullopt, true);
  names_.push_back(name);
  shots_.push_back(std::move(shot));
}

bool ContactSheet::write(const std::filesystem::path& file) const {
  // With no shots the column count would be zero, and the row count divides by it.
  if (shots_.empty()) return false;
  int cellW = 0, cellH = 0;
  for (const auto& s : shots_) {
    cellW = std::max(cellW, s->width());
    cellH = std::max(cellH, s->height());
  }
  int columns = std::min<int>(COLUMNS, static_cast<int>(shots_.size()));
  // Rounds up: 7 shots in 3 columns give (7 + 2) / 3 = 3 rows.
  int rows = (static_cast<int>(shots_.size()) + columns - 1) / columns;
  int stepX = cellW + kGap, stepY = cellH + kLabelHeight + kGap;
  // Each step already ends with a gap, so one more at the start makes the margins even on all
  // sides.
  platform::BitmapData sheet(kGap + columns * stepX, kGap + rows * stepY, false, kPaper);
  for (std::size_t i = 0; i < shots_.size(); ++i) {
    double x = kGap + static_cast<double>(i % columns) * stepX;
    double y = kGap + static_cast<double>(i / columns) * stepY;
    sheet.draw(*shots_[i], platform::Matrix::translation(x, y));
    platform::TextField label;
    label.setWordWrap(true);
    label.setMultiline(true);
    label.setWidth(cellW);
    label.setHeight(kLabelHeight);
    label.setDefaultTextFormat(platform::TextFormat(std::nullopt, kLabelSize, kInk));
    label.setText(std::to_string(i + 1) + ". " + names_[i]);
    sheet.draw(label, platform::Matrix::translation(x, y + cellH));
  }
  auto png = platform::PictureEncoder::png(sheet.width(), sheet.height(), sheet.pixels().data());
  if (!png) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // A file that could not be opened leaves the stream failed, so this reports that too.
  return static_cast<bool>(out);
}

}  // namespace testsupport
