// The job ids this page hands the core for long jobs (a web clip, a writing task, a memory
// build, a sign-in): a cancel names one, so no two jobs of the page share it.

let lastJob = Math.floor(Math.random() * 0x7fff_ffff);

/** A job id this page did not use before (unsigned 32-bit, wrapping). */
export function freshJobId(): number {
  lastJob = (lastJob + 1) >>> 0;
  return lastJob;
}
