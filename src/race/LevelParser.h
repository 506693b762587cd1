#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/IoResult.h"
#include "race/LevelDocument.h"

namespace orvane {

// Reads and writes the level file format (docs/levels.md). Parsing checks everything the
// builder relies on, so a document that parses builds without surprises; a file that does not
// is refused with an error naming the file and the piece.
class LevelParser {
 public:
  static platform::IoResult<LevelDocument> Parse(std::string_view text, std::string_view fileName);
  // Parse, except that a text which parsed lately on this thread is not read again: a level is
  // raced over and over (retries, the level tool's searches). The document is shared; errors are
  // never kept, so each names its own file.
  static platform::IoResult<std::shared_ptr<const LevelDocument>> ParseKept(std::string_view text,
                                                                           std::string_view fileName);
  // Indented JSON that Parse reads back to the same document.
  static std::string ToJson(const LevelDocument& document);

  static const char* KindName(LevelPieceKind kind);
  static std::optional<LevelPieceKind> KindFromName(std::string_view name);
  static const char* ShapeTypeName(LevelShape::Type type);
  // The tag a piece's colliders carry.
  static std::string TagOf(const LevelPiece& piece);
  // "Piece3" style name for a piece given none, index from 0.
  static std::string DefaultName(LevelPieceKind kind, std::size_t index);
};

}  // namespace orvane
