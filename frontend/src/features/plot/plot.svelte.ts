// The plan and the plot grid: which of the book's plot views is open, and the
// three plot commands, each answering the project's settings, which replace
// those the desk holds. A refusal is kept by the field it concerns.

import { commands, isBackendError } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import type { BookPatch, PlotConfig, PlotlineDef, ProjectInfo } from "$shared/records";
import { project } from "$features/project";

export type PlotView = "plan" | "plot" | "boards" | "timeline" | "names" | "family" | "assistant";
export type PlanField = "book" | "plotlines" | "plot";

class PlotViews {
  view = $state<PlotView | null>(null);
  /** The core's refusal, by the field it concerns. */
  refusals = $state<Partial<Record<PlanField, string>>>({});
  /** The scene or beat whose details are shown. */
  tip = $state<{ kind: "scene"; id: string } | { kind: "beat"; id: string } | null>(null);

  show(view: PlotView): void {
    this.view = this.view === view ? null : view;
    this.tip = null;
  }

  hide(): void {
    this.view = null;
    this.tip = null;
  }

  setBook(patch: BookPatch): Promise<boolean> {
    return this.run("book", () => commands.bookSet(patch));
  }

  setPlotlines(plotlines: PlotlineDef[]): Promise<boolean> {
    return this.run("plotlines", () => commands.plotlinesSet(plotlines));
  }

  setPlot(plot: PlotConfig): Promise<boolean> {
    return this.run("plot", () => commands.plotSet({ structure: plot.structure, columns: plot.columns }));
  }

  private async run(field: PlanField, call: () => Promise<ProjectInfo>): Promise<boolean> {
    try {
      project.info = await call();
      this.refusals = { ...this.refusals, [field]: undefined };
      return true;
    } catch (e) {
      if (isBackendError(e, "invalid")) {
        this.refusals = { ...this.refusals, [field]: e.message.replace(/^invalid request: /, "") };
      } else {
        notices.fail(e);
      }
      return false;
    }
  }
}

export const plotViews = new PlotViews();
