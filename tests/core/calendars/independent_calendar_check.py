"""Our calendar conversions against independent implementations.

Runs calendar_days_print (the program given as the first argument) over runs
of near days and compares each day with Python's own proleptic Gregorian
dates, convertdate (Hebrew, tabular Hijri, Persian) and lunardate (Chinese,
1900 to 2099). Fails on any disagreement but the known ones listed below.
"""

import datetime
import subprocess
import sys

from convertdate import hebrew, islamic, persian
import lunardate

WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]

# Months where the platform's Chinese calendar differs from the published one
# (lunardate's table): its new moon falls just after midnight in Beijing where
# the published calendar has it just before, which also moves the leap month
# of 1987. Keyed by the published (year, month, leap month).
KNOWN_CHINESE = {(1987, 6, True), (1987, 7, False), (2018, 9, False), (2018, 10, False)}


def ordinal(y, m, d):
    return datetime.date(y, m, d).toordinal()


def gregorian(day):
    return datetime.date.fromordinal(day).timetuple()[:3]


def ours(printer, system, windows):
    for first, count in windows:
        out = subprocess.run([printer, system, str(first), str(count)], check=True, capture_output=True, text=True)
        for line in out.stdout.splitlines():
            day, year, month, mday, leap, weekday = line.split()
            yield int(day), (int(year), int(month), int(mday), leap == "1"), weekday


def hebrew_month(month, year):
    """Our Hebrew month (Tishrei 1 .. Elul 13, 6 being Adar I) as convertdate numbers it (Nisan 1)."""
    if month <= 5:
        return month + 6
    if month == 6:
        return 12
    if month == 7:
        return 13 if hebrew.leap(year) else 12
    return month - 7


def compare(name, printer, system, windows, theirs, as_theirs, key=None):
    """Every day of the windows; the differing days' keys (all days when `key` is None)."""
    differing = set()
    checked = 0
    for day, got, weekday in ours(printer, system, windows):
        checked += 1
        want = theirs(day)
        mine = as_theirs(got, weekday)
        if mine != want:
            differing.add(key(want) if key else day)
            if len(differing) <= 10 and not key:
                print(f"{name}: {datetime.date.fromordinal(day)}: ours {mine}, theirs {want}")
    print(f"{name}: {checked} days compared, {len(differing)} {'months' if key else 'days'} differ")
    return differing


def main():
    printer = sys.argv[1]
    failed = False
    plain = lambda got, weekday: got[:3] if not got[3] else got

    # Near days around the first day, the Gregorian reform, the turns of the
    # centuries, today and the last day Python knows, with their weekdays.
    greg = [(1, 3000), (ordinal(1582, 1, 1), 1500), (ordinal(1899, 6, 1), 1500), (ordinal(1999, 6, 1), 1500),
            (ordinal(2023, 1, 1), 1500), (ordinal(9999, 12, 31) - 2999, 3000)]
    failed |= bool(compare("gregorian", printer, "gregorian", greg,
                           lambda day: (gregorian(day), WEEKDAYS[datetime.date.fromordinal(day).weekday()]),
                           lambda got, weekday: (got[:3], weekday) if not got[3] else got))

    recent = [(ordinal(1600, 1, 1), 1500), (ordinal(1900, 1, 1), 3000), (ordinal(2020, 1, 1), 3000)]
    failed |= bool(compare("hebrew", printer, "hebrew", recent, lambda day: hebrew.from_gregorian(*gregorian(day)),
                           lambda got, weekday: (got[0], hebrew_month(got[1], got[0]), got[2]) if not got[3] else got))
    failed |= bool(compare("hijri-tabular", printer, "hijri-tabular", recent,
                           lambda day: islamic.from_gregorian(*gregorian(day)), plain))

    # convertdate reads the Persian year from the equinox, slowly: a run of
    # near days, and the days around each new year of a century.
    nowruz = [(ordinal(1950, 3, 19), 3)] + [(ordinal(y, 3, 19), 4) for y in range(1951, 2051)]
    failed |= bool(compare("persian", printer, "persian", [(ordinal(2023, 1, 1), 500)] + nowruz,
                           lambda day: persian.from_gregorian(*gregorian(day)), plain))

    def chinese(day):
        d = lunardate.LunarDate.fromSolarDate(*gregorian(day))
        return (d.year, d.month, d.day, bool(d.isLeapMonth))

    windows = [(ordinal(1900, 1, 31), 2500), (ordinal(1985, 1, 1), 2200), (ordinal(2016, 1, 1), 3300),
               (ordinal(2095, 1, 1), 1800)]
    months = compare("chinese", printer, "chinese", windows, chinese, lambda got, weekday: got,
                     key=lambda want: (want[0], want[1], want[3]))
    if months != KNOWN_CHINESE:
        print(f"chinese: months that differ: {sorted(months)}; known: {sorted(KNOWN_CHINESE)}")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
