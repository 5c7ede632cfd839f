/*
 * Picks a writer by the preset's format and gathers its result in one WriterOutput. Warnings found
 * here are collected before the writer runs, and a writer's error is passed on in place of any
 * output.
 */
#include "core/export/export_dispatch.hpp"

#include "core/export/docx_writer.hpp"
#include "core/export/epub_write.hpp"
#include "core/export/html_page_write.hpp"
#include "core/export/markdown_writer.hpp"

namespace vorin {

Result<WriterOutput> export_dispatch(const Book& book, const CompilePreset& preset, std::string_view time_stamp,
                                     std::string_view stem, const PdfWriter& pdf) {
  WriterOutput out;
  if (book.images_skipped != 0) out.warnings.emplace_back(WarningImagesSkipped{book.images_skipped});
  switch (preset.format) {
    case CompileFormat::md: {
      // Both calls below get this one folder name, so that the text and the picture files agree on
      // it.
      const std::string folder = md_images_folder_name(stem);
      out.main = md_write_book(book, folder);
      out.extra_files = md_picture_files(book, folder);
      return out;
    }
    case CompileFormat::html:
      out.main = html_page_write(book, preset);
      return out;
    case CompileFormat::docx: {
      // Comments inside notes have no place in the package.
      if (const uint32_t comments = note_comment_count(book); comments != 0)
        out.warnings.emplace_back(WarningCommentsSkipped{comments});
      out.main = TRY(docx_write(book, preset));
      return out;
    }
    case CompileFormat::epub:
      out.main = TRY(epub_write(book, preset, time_stamp));
      return out;
    case CompileFormat::pdf: {
      if (!pdf) return AppError::not_implemented("compiling to PDF");
      WriterOutput written = TRY(pdf(book, preset));
      out.main = std::move(written.main);
      out.pages = written.pages;
      // Appended rather than assigned, so that a skipped-images warning from above is kept.
      for (CompileWarning& warning : written.warnings) out.warnings.push_back(std::move(warning));
      return out;
    }
  }
  // Reached only when no case matched, since every case returns.
  return AppError::invalid("unknown compile format");
}

}  // namespace vorin
