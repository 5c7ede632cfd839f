#include "core/export/export_dispatch.hpp"

#include "core/export/markdown_writer.hpp"

namespace vorin {

Result<WriterOutput> export_dispatch(const Book& book, const CompilePreset& preset, std::string_view time_stamp,
                                     std::string_view stem) {
  (void)time_stamp;
  WriterOutput out;
  if (book.images_skipped != 0) out.warnings.emplace_back(WarningImagesSkipped{book.images_skipped});
  switch (preset.format) {
    case CompileFormat::md: {
      const std::string folder = md_images_folder_name(stem);
      out.main = md_write_book(book, folder);
      out.extra_files = md_picture_files(book, folder);
      return out;
    }
    case CompileFormat::html:
      return AppError::not_implemented("compiling to an XHTML page");
    case CompileFormat::docx:
      return AppError::not_implemented("compiling to DOCX");
    case CompileFormat::epub:
      return AppError::not_implemented("compiling to EPUB");
    case CompileFormat::pdf:
      return AppError::not_implemented("compiling to PDF");
  }
  return AppError::invalid("unknown compile format");
}

}  // namespace vorin
