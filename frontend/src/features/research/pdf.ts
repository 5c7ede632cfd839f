// The PDF viewer: pages of a research PDF drawn on canvases. Scripts inside a
// PDF never run (no eval), and its standard fonts come from the page's own files.

import { getDocument, GlobalWorkerOptions, type PDFDocumentProxy } from "pdfjs-dist";
import workerUrl from "pdfjs-dist/build/pdf.worker.min.mjs?url";

GlobalWorkerOptions.workerSrc = workerUrl;

/** Where the shell serves the viewer's standard fonts. */
export const STANDARD_FONTS = "/pdfjs/standard_fonts/";

/** Draws every page into `into` at `width` pixels; stops when `cancelled` turns true. */
export async function renderPdf(url: string, into: HTMLElement, width: number, cancelled: () => boolean): Promise<void> {
  const task = getDocument({ url, isEvalSupported: false, standardFontDataUrl: STANDARD_FONTS, enableXfa: false });
  const doc: PDFDocumentProxy = await task.promise;
  try {
    for (let n = 1; n <= doc.numPages && !cancelled(); n++) {
      const page = await doc.getPage(n);
      const base = page.getViewport({ scale: 1 });
      const ratio = window.devicePixelRatio || 1;
      const viewport = page.getViewport({ scale: (width / base.width) * ratio });
      const canvas = document.createElement("canvas");
      canvas.width = Math.floor(viewport.width);
      canvas.height = Math.floor(viewport.height);
      canvas.style.width = "100%";
      canvas.dataset.page = String(n);
      into.appendChild(canvas);
      const context = canvas.getContext("2d");
      if (!context) break;
      await page.render({ canvasContext: context, viewport }).promise;
      page.cleanup();
    }
  } finally {
    void doc.destroy();
  }
}
