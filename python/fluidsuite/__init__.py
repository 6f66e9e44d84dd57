"""The fluidsuite models of C-O-H-S fluids in Python.

    >>> import fluidsuite
    >>> fluidsuite.models()                       # the 24 EoS codes
    >>> cork = fluidsuite.Fluid(5)                # Holland & Powell CORK
    >>> cork.evaluate([2000, 10000], 1000, 0.3)   # a DataFrame, one row per point
    >>> for part in cork.evaluate_chunks(p, t, 0.3, chunk=10**6):  # any number of points
    ...     part.to_parquet(...)                                     # in bounded memory

Units: pressure in bar, temperature in K, molar volume in cm3/mol,
fugacities in bar as natural logarithms, ln f and phi on a standard state of
1 bar for every code. The values are those of the C++ library, bit for bit.
Only status "ok" is the model's answer (STATUSES lists them all).
"""

import math
import numbers
import operator
import os
import re
import warnings

import numpy as np
import pandas as pd

from . import _fluidsuite as _fs

__all__ = ["models", "Fluid", "grid", "read_result", "to_array", "FluidWarning", "SPECIES", "STATUSES", "COLUMNS",
           "DERIVATIVE_COLUMNS", "GAS_CONSTANT"]

__version__ = _fs.version

SPECIES = tuple(_fs.species)
STATUSES = tuple(_fs.statuses)
_FLOAT_COLUMNS = tuple(_fs.float_columns)
# The columns of an evaluation, in order.
COLUMNS = _FLOAT_COLUMNS[:3] + ("status",) + _FLOAT_COLUMNS[3:] + ("notices",)
# The columns evaluate(..., derivatives=True) adds before notices.
DERIVATIVE_COLUMNS = tuple(_fs.derivative_columns)
# The gas constant of the derivative columns, J/(mol K).
GAS_CONSTANT = _fs.gas_constant

# The module's table of the codes, built once (models() hands out a fresh
# frame of its own each call): one entry per code, 0 to _LAST_CODE.
_MODELS = tuple(_fs.models())
_LAST_CODE = len(_MODELS) - 1

_CHOICES = ("buffer", "fo2", "buffer_equation", "offset", "dependent", "graphite_activity",
            "sulphur_buffer", "fe_s", "log_fs2", "xs", "xc")
_DEPENDENT = {"h2,o2": True, "h2|o2": True, "h2-o2": True, "h2/o2": True,
              "h2o,co2": False, "h2o|co2": False, "h2o-co2": False, "h2o/co2": False}


class FluidWarning(UserWarning):
    """A warning or message a model raised at a point (its text as fluidcalc shows it)."""


def _setup(setup):
    unknown = sorted(set(setup) - set(_CHOICES))
    if unknown:
        raise TypeError("unknown setup choice %s; the choices are %s" % (", ".join(unknown), ", ".join(_CHOICES)))
    choices = {k: v for k, v in setup.items() if v is not None}
    if "dependent" in choices and isinstance(choices["dependent"], str):
        try:
            choices["dependent"] = _DEPENDENT[choices["dependent"]]
        except KeyError:
            raise ValueError('dependent takes "h2,o2" or "h2o,co2" (or True, False)') from None
    return choices


def _code(code):
    """The EoS code as a whole number (5 and 5.0 are code 5; 5.7 is none)."""
    if isinstance(code, (bool, np.bool_)):
        raise TypeError("code takes a whole number 0 to %d, not %s %r" % (_LAST_CODE, type(code).__name__, code))
    try:
        return operator.index(code)
    except TypeError:
        pass
    if isinstance(code, numbers.Real) and not isinstance(code, numbers.Integral):
        if math.isfinite(code) and float(code).is_integer():
            return int(code)
        raise ValueError("EoS code %r is not a whole number: the codes are 0 to %d" % (code, _LAST_CODE))
    raise TypeError("code takes a whole number 0 to %d, not %s %r" % (_LAST_CODE, type(code).__name__, code))


def _count(name, value):
    """threads or jobs: a whole number 1 or more (evaluate_chunks takes its
    chunk as it always has, through int())."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError("%s takes a whole number 1 or more, not %s %r" % (name, type(value).__name__, value))
    try:
        n = operator.index(value)
    except TypeError:
        raise TypeError("%s takes a whole number 1 or more, not %s %r" % (name, type(value).__name__, value)) from None
    if n < 1:
        raise ValueError("%s takes a whole number 1 or more, not %r" % (name, n))
    return n


def _number(name, takes, value):
    if isinstance(value, (str, bytes, bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError("%s takes %s, not %s %r" % (name, takes, type(value).__name__, value))
    return float(value)


def _axis(name, unit, value):
    """(min, max, step) of a grid axis, as the command line's MIN:MAX:STEP."""
    takes = "(MIN, MAX, STEP), three numbers in %s" % unit
    if isinstance(value, (str, bytes)) or not hasattr(value, "__len__"):
        raise TypeError("%s takes %s, not %s %r" % (name, takes, type(value).__name__, value))
    if len(value) != 3:
        raise ValueError("%s takes %s, not %r" % (name, takes, value))
    return [_number(name, takes, v) for v in value]


def models():
    """The table of the 24 EoS codes, indexed by code.

    Columns: name (the menu text), citation, composition (the variable x is:
    "X(CO2)", "X(O)", "X(H2)" or "" for none), columns (species of fluidcalc's
    rows), choices (the setup keywords the code uses), has_model, isochore
    (whether Fluid.isochore inverts its molar volume), row_columns,
    standard_state ("1 bar" for every code: code 6's Haar water, whose own
    ln f refers to 1 atm, is converted), standard_state_bar (per species),
    fit_range ((p_min_bar, p_max_bar, t_min_kelvin, t_max_kelvin) of code 9's
    fits, outside which it gives no answer; None for the others) and
    recommended: per end member, (p_min_bar, p_max_bar, t_min_kelvin,
    t_max_kelvin) where ln phi is within 0.05 of the reference equation of
    state (docs/accuracy.md); a point outside, of a fluid that is at least a
    quarter that end member, carries a notice; derivatives: what
    evaluate(..., derivatives=True) gives for the code (ln_phi, dlnf_dp,
    dlnf_dt, vbar per species; z, alpha_per_k, ...).
    """
    table = pd.DataFrame(_fs.models()).set_index("code")
    return table


def _cores():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:  # pragma: no cover
        return os.cpu_count() or 1


# Made once: building them anew is most of the cost of a small evaluation.
_FLOAT_INDEX = pd.Index(_FLOAT_COLUMNS)
_DERIVATIVE_INDEX = pd.Index(DERIVATIVE_COLUMNS)
_STATUS_DTYPE = pd.CategoricalDtype(list(STATUSES))


def _status(codes):
    return pd.Categorical.from_codes(codes, dtype=_STATUS_DTYPE)


def _frame(values, status, notices, derivatives=None):
    """The frame of kWidth x n float rows, the statuses and the notices, without copying them;
    the derivative rows after the floats when given."""
    frame = pd.DataFrame(values.T, columns=_FLOAT_INDEX, copy=False)
    if derivatives is not None:
        frame = pd.concat([frame, pd.DataFrame(derivatives.T, columns=_DERIVATIVE_INDEX, copy=False)], axis=1)
    frame.insert(3, "status", _status(status))
    frame["notices"] = notices
    return frame


def _warn(texts, stacklevel):
    for text in texts:  # distinct, in the order they first came
        warnings.warn(text, FluidWarning, stacklevel=stacklevel + 1)


def _inputs(p_bar, t_kelvin, x):
    """The coordinates as float arrays, their broadcast shape, and the index of
    the pandas Series among them when the points are that Series' own."""
    arrays = [np.asarray(v, dtype=np.float64) for v in (p_bar, t_kelvin, x)]
    shape = np.broadcast_shapes(*(a.shape for a in arrays))
    series = [v for v in (p_bar, t_kelvin, x) if isinstance(v, pd.Series)]
    index = None
    if series:
        index = series[0].index
        if any(not s.index.equals(index) for s in series[1:]):
            raise ValueError("the Series among p_bar, t_kelvin and x have different indexes")
        if shape != (len(index),):
            index = None
    return arrays, shape, index


class Fluid:
    """A model with the memory it keeps between evaluations (as fluidcalc's
    grid nodes do: code 4 says once that it resets X(CO2), a failed code 10
    or 11 point shows the fractions of the point before). The choices are
    keyword arguments named as fluidcalc's flags: buffer, fo2,
    buffer_equation, offset, dependent, graphite_activity, sulphur_buffer,
    fe_s, log_fs2, xs, xc; an omitted one is the dialogue's default. A setup
    that cannot run raises ValueError saying which choice takes what (a code
    that is not 0 to 23, or 14); a choice of the wrong type, TypeError.

    One Fluid may be used from several Python threads at once: their calls
    take turns on it (it remembers what a grid remembers from node to node),
    while threads=N still spreads the points of one call. Ctrl-C stops a call
    within a fraction of a second (KeyboardInterrupt, the worker threads
    stopped); the Fluid is usable afterwards."""

    def __init__(self, code, **setup):
        self._fluid = _fs.Fluid(_code(code), _setup(setup))
        self._composition = _MODELS[self._fluid.code]["composition"]

    @property
    def code(self):
        return self._fluid.code

    def _x(self, x):
        if x is None:
            if self._composition:
                raise ValueError("EoS code %d takes %s: give x" % (self.code, self._composition))
            return 1.0
        return x

    def _block(self, arrays, shape, start, stop, threads, derivatives):
        """The frame of points start..stop of the broadcast inputs, and the
        distinct notices they raised."""
        n = stop - start
        values = np.empty((len(_FLOAT_COLUMNS), n))
        if n == math.prod(shape):
            for row, a in enumerate(arrays):
                values[row].reshape(shape)[...] = a
        else:
            for row, a in enumerate(arrays):
                values[row] = np.broadcast_to(a, shape).flat[start:stop]
        status = np.empty(n, dtype=np.int8)
        block = np.empty((len(DERIVATIVE_COLUMNS), n)) if derivatives else None
        d = self._fluid.evaluate_into(values, status, threads, block)
        frame = _frame(values, status, d["notices"], block)
        frame.attrs["shape"] = tuple(shape)
        return frame, d["warnings"]

    def evaluate(self, p_bar, t_kelvin, x=None, *, threads=1, derivatives=False):
        """The model at every point of p_bar (bar), t_kelvin (K) and x, the
        code's composition variable, broadcast together as numpy does (x may
        be omitted for the codes that take none). A DataFrame, one row per
        point in the order of the broadcast array: p_bar, t_kelvin, x,
        status, y_*, lnf_*, phi_* of the nine species (NaN where the model
        does not give them), v_cm3_per_mol, density_g_cm3, ln_fo2, x_o and
        notices (a tuple of texts). A failed point is a row of NaN with its status, never an
        exception; each distinct notice is also issued once as a
        FluidWarning. threads=N spreads the points over N threads, each with
        a fluid of its own, with the same results. Only status "ok" is the
        model's answer; x outside 0 to 1 is "outside the model".

        attrs["shape"] is the broadcast shape: to_array(frame, column) gives
        a column in it. A pandas Series among the inputs lends the frame its
        index (when the points are that Series' own). Every result is in
        memory at once, about 290 bytes a point: evaluate_chunks takes any
        number of points.

        derivatives=True adds, before notices, the exact derivatives at fixed
        composition and the departures from the ideal-gas mixture
        (DERIVATIVE_COLUMNS): ln_phi_*, dlnf_dp_* (1/bar), dlnf_dt_* (1/K)
        and vbar_* (cm3/mol) of each species, z, alpha_per_k, beta_per_bar,
        g_res_j_per_mol, h_res_j_per_mol, s_res_j_per_mol_k and
        cp_res_j_per_mol_k, with R = GAS_CONSTANT; NaN where the code gives
        none (models() "derivatives"). The speciation codes give those of
        their mixture at the fractions found, held fixed; the C++ header
        fluidsuite/result.hpp (Derivatives) says how each is taken."""
        threads = _count("threads", threads)
        arrays, shape, index = _inputs(p_bar, t_kelvin, self._x(x))
        frame, texts = self._block(arrays, shape, 0, math.prod(shape), threads, bool(derivatives))
        _warn(texts, stacklevel=2)
        if index is not None:
            frame.index = index
        return frame

    def evaluate_chunks(self, p_bar, t_kelvin, x=None, *, chunk=1_000_000, threads=1, derivatives=False):
        """The points of evaluate, in order, as a generator of DataFrames of
        at most `chunk` rows each, so that any number of points runs in
        memory bounded by the chunk (about 290 bytes a point of a chunk, two
        chunks while the loop's variable still holds the one before; the
        inputs stay the caller's, and a broadcast one costs nothing), e.g.
        to reduce each chunk or write it to a file. Each frame's index is the
        points' place in the whole (or the Series' index), attrs["shape"]
        the whole broadcast shape; the frames concatenated equal what
        evaluate gives, bit for bit. The fluid goes through the points in
        order, as one evaluate call does. A distinct notice is issued as a
        FluidWarning once per chunk. derivatives=True as for evaluate."""
        threads = _count("threads", threads)
        arrays, shape, index = _inputs(p_bar, t_kelvin, self._x(x))
        chunk = int(chunk)
        if chunk < 1:
            raise ValueError("chunk must be at least 1, not %d" % chunk)
        total = math.prod(shape)

        def chunks():
            for start in range(0, total, chunk):
                stop = min(total, start + chunk)
                frame, texts = self._block(arrays, shape, start, stop, threads, bool(derivatives))
                _warn(texts, stacklevel=2)
                frame.index = index[start:stop] if index is not None else pd.RangeIndex(start, stop)
                yield frame
                del frame  # the caller's reference alone keeps it

        return chunks()

    def isochore(self, t_kelvin, x=None, *, v_cm3_per_mol=None, density_g_cm3=None, threads=1, derivatives=False):
        """The isochore: at every point of t_kelvin (K), x and the molar
        volume v_cm3_per_mol (cm3/mol) or the density density_g_cm3 (g/cm3),
        broadcast together as numpy does, the pressure at which the model
        gives that volume, and its whole result there. Give exactly one of
        v_cm3_per_mol and density_g_cm3 (TypeError otherwise); a density is a
        volume through the molar mass of the code's fluid at x. The DataFrame
        of evaluate, one row per point, p_bar the pressure found: the row is
        what evaluate gives at that pressure, value for value. Where the model
        reaches the volume at no pressure the status is "no root" and a
        notice says why; bad input (a volume or density not above 0, T not
        above 0, x outside 0..1) is "outside the model". Where the volume is
        reached at more than one pressure (a switch of the model's equations,
        e.g. codes 18 and 22 at 10 kbar), the lower, with a notice. For the
        codes with isochore True in models(); threads=N as for evaluate;
        derivatives=True adds evaluate's derivative columns at the pressure
        found."""
        if (v_cm3_per_mol is None) == (density_g_cm3 is None):
            raise TypeError("isochore takes exactly one of v_cm3_per_mol and density_g_cm3")
        q = density_g_cm3 if v_cm3_per_mol is None else v_cm3_per_mol
        (qq, t, xx), shape, index = _inputs(q, t_kelvin, self._x(x))
        n = math.prod(shape)
        values = np.empty((len(_FLOAT_COLUMNS), n))
        values[1].reshape(shape)[...] = t
        values[2].reshape(shape)[...] = xx
        status = np.empty(n, dtype=np.int8)
        quantity = np.ascontiguousarray(np.broadcast_to(qq, shape), dtype=np.float64).reshape(n)
        block = np.empty((len(DERIVATIVE_COLUMNS), n)) if derivatives else None
        d = self._fluid.isochore_into(values, status, quantity, v_cm3_per_mol is None, _count("threads", threads),
                                      block)
        _warn(d["warnings"], stacklevel=2)
        frame = _frame(values, status, d["notices"], block)
        frame.attrs["shape"] = tuple(shape)
        if index is not None:
            frame.index = index
        return frame


def to_array(frame, column, shape=None):
    """Column `column` of an evaluation folded back into the shape of its
    broadcast inputs (frame.attrs["shape"], or `shape`): an N-dimensional
    numpy array, element [i, j, ...] the point at p_bar[i, j, ...] etc."""
    if shape is None:
        if "shape" not in frame.attrs:
            raise ValueError("the frame has no attrs['shape']: give shape=")
        shape = frame.attrs["shape"]
    shape = tuple(shape)
    values = frame[column].to_numpy()
    if values.size != math.prod(shape):
        raise ValueError("%d rows are not the %d points of shape %s (the frames of evaluate_chunks: concatenate "
                         "them all first)" % (values.size, math.prod(shape), shape))
    return values.reshape(shape)


def _file_columns(n):
    """The species columns fluidcalc writes for a column count n ("0" for a
    column of no species): one list for each count."""
    for m in _MODELS:
        if m["has_model"] and m["row_columns"] == n:
            return ["y(%s)" % s for s in m["columns"]] + ["0"] * (n - len(m["columns"]))
    raise ValueError("no EoS code writes %d columns" % n)


_T0 = _fs.row_zero_celsius  # 273.15 as fluidcalc's rows hold it (single precision)


def _with_file_columns(frame, ln_fo2, x_o, ys, n):
    names = _file_columns(n)
    frame["p(bar)"] = frame["p_bar"]
    frame["T(C)"] = frame["t_kelvin"] - _T0
    frame["ln(fO2)"] = ln_fo2
    frame["X(O)"] = x_o
    for k, name in enumerate(names):
        if name != "0":
            frame[name] = ys[:, k]
    return frame


def grid(code, p, t, x=None, *, jobs=None, derivatives=False, **setup):
    """fluidcalc's grid: pressures p = (min, max, step) in bar, temperatures
    t = (min, max, step) in K, temperature outer and pressure inner, each
    coordinate the previous one plus the step. The columns of evaluate and
    those of zizeriza.out: p(bar), T(C), ln(fO2), X(O) and the code's species
    columns, equal to the file's to every printed digit. The grid is in
    attrs["grid"]. jobs: worker threads (default: the cores this process may use).
    Bad axes, x outside 0 to 1 and jobs below 1 raise ValueError with the
    command line's words; Ctrl-C stops the grid (KeyboardInterrupt).
    derivatives=True adds the derivative columns of evaluate's."""
    code = _code(code)
    choices = _setup(setup)
    pmin, pmax, dp = _axis("p", "bar", p)
    tmin, tmax, dt = _axis("t", "K", t)
    jobs = _cores() if jobs is None else _count("jobs", jobs)
    if not 0 <= code <= _LAST_CODE:
        _fs.Fluid(code, {})  # says what the codes are
    info = _MODELS[code]
    if x is None:
        if info["composition"]:
            raise ValueError("EoS code %d takes %s: give x" % (code, info["composition"]))
        x = 1.0
    x = _number("x", "a number from 0 to 1, the code's composition variable", x)
    d = _fs.grid(code, choices, pmin, pmax, dp, tmin, tmax, dt, x, jobs, bool(derivatives))
    _warn(d["warnings"], stacklevel=2)
    frame = _with_file_columns(_frame(d["values"], d["status"], d["notices"], d.get("derivatives")),
                               d["row_ln_fo2"], d["row_x_o"], d["row_y"], d["grid"]["n"])
    frame.attrs["grid"] = dict(d["grid"])
    frame.attrs["code"] = code
    return frame


_NUMBER = re.compile(r"^[-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+|[-+]\d{3})?$")


def _cell(text):
    if set(text) == {"*"} or text == "NaN":
        return np.nan
    if text == "Infinity":
        return np.inf
    if text == "-Infinity":
        return -np.inf
    m = _NUMBER.match(text)
    if not m:
        raise ValueError("not a number: %r" % text)
    if m.group(2) and m.group(2)[0] in "+-":  # a three-digit exponent without its letter
        text = text[: m.start(2)] + "e" + m.group(2)
    return float(text.replace("d", "e").replace("D", "e"))


_FIELD = 13  # a row's fields: (20(G12.6,1X))


def _near(got, want, step):
    # Rows carry 6 significant digits.
    return math.isfinite(got) and abs(got - want) <= 1e-5 * abs(want) + 1e-3 * abs(step) + 1e-9


def read_result(path):
    """A zizeriza.out as a DataFrame of the shape grid() gives: the file's
    columns, the evaluation columns they fill (p_bar and t_kelvin from the
    header's grid, y_*, ln_fo2 and x_o from the rows; the others NaN, status
    and notices unknown) and the grid in attrs["grid"]. A stopped run gives
    the rows it has; a torn last row (the file ends inside it) is left out, a
    whole one without its line break is kept. A file whose header does not
    describe its rows (a row count beyond the grid, a row where the grid puts
    other p or T, a row of other fields) raises ValueError naming the line.
    Nothing is sized by the header's counts: a file holds what it holds."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):  # a byte-order mark, as fluidcalc skips it
        data = data[3:]
    lines = data.decode("utf-8", errors="replace").split("\n")
    ended = lines[-1] == ""  # the file ends with a line break
    if ended:
        lines.pop()
    lines = [line[:-1] if line.endswith("\r") else line for line in lines]
    where = [0]  # the line being read, from 1

    def fail(line, what):
        raise ValueError("%s, line %d: %s" % (path, line, what))

    def record(count, what):
        # A free-form record: its values from as many lines as it needs, the
        # rest of its last line ignored.
        values = []
        while len(values) < count:
            if where[0] >= len(lines):
                raise ValueError("%s: the file ends inside its header, where %s is" % (path, what))
            values += lines[where[0]].replace(",", " ").split()
            where[0] += 1
        return values[:count]

    def integer(text, what):
        try:
            return int(text)
        except ValueError:
            fail(where[0], "%r is not a whole number (%s)" % (text, what))

    def real(text, what):
        try:
            return _cell(text)
        except ValueError:
            fail(where[0], "%r is not a number (%s)" % (text, what))

    n = integer(record(1, "the column count")[0], "the column count")
    try:
        names = _file_columns(n)
    except ValueError:
        fail(where[0], "a column count of %d; fluidcalc writes 3, 6, 7, 8, 11 or 12" % n)
    dt, dp, tmin, pmin = (real(v, "dt, dp, tmin, pmin") for v in record(4, "dt, dp, tmin, pmin"))
    nt, np_ = (integer(v, "nt, np") for v in record(2, "nt, np"))
    if nt < 0 or np_ < 0:
        fail(where[0], "negative node counts nt = %d, np = %d" % (nt, np_))
    width = 4 + n
    rows = []
    ps, ts = [], []  # the grid's coordinates, accumulated as far as the rows reach
    for k in range(where[0], len(lines)):
        line = lines[k]
        fields = line.split()
        if not fields:
            continue
        lineno = k + 1
        last = k == len(lines) - 1
        if last and not ended and len(line) + 1 < _FIELD * width:
            break  # torn: the file ends inside this row
        if len(fields) != width:
            fail(lineno, "%d fields; a row of this file holds %d" % (len(fields), width))
        count = len(rows)
        if count >= nt * np_:
            fail(lineno, "more rows than the header's grid of %d temperatures x %d pressures" % (nt, np_))
        it, ip = divmod(count, np_)
        while len(ps) <= ip:
            ps.append((ps[-1] if ps else pmin - dp) + dp)
        while len(ts) <= it:
            ts.append((ts[-1] if ts else tmin - dt) + dt)
        try:
            row = [_cell(v) for v in fields]
        except ValueError as e:
            fail(lineno, str(e))
        if not (_near(row[0], ps[ip], dp) and _near(row[1], ts[it] - _T0, dt)):
            fail(lineno, "p = %s bar, T = %s C, but the header puts row %d at p = %.6g bar, T = %.6g C: the header "
                 "does not describe these rows" % (fields[0], fields[1], count + 1, ps[ip], ts[it] - _T0))
        rows.append(row)
    count = len(rows)
    values = np.array(rows, dtype=np.float64).reshape(count, width)
    index = np.arange(count)
    columns = {c: np.full(count, np.nan) for c in _FLOAT_COLUMNS}
    columns["p_bar"] = np.asarray(ps, dtype=np.float64)[index % np_] if count else np.empty(0)
    columns["t_kelvin"] = np.asarray(ts, dtype=np.float64)[index // np_] if count else np.empty(0)
    for k, name in enumerate(names):
        if name != "0":
            columns["y_" + name[2:-1]] = values[:, 4 + k]
    columns["ln_fo2"] = values[:, 2]
    columns["x_o"] = values[:, 3]
    frame = pd.DataFrame({c: columns[c] for c in _FLOAT_COLUMNS})
    frame.insert(3, "status", pd.Categorical([None] * count, categories=list(STATUSES)))
    frame["notices"] = pd.Series([()] * count, dtype=object)
    frame["p(bar)"] = values[:, 0]
    frame["T(C)"] = values[:, 1]
    frame["ln(fO2)"] = values[:, 2]
    frame["X(O)"] = values[:, 3]
    for k, name in enumerate(names):
        if name != "0":
            frame[name] = values[:, 4 + k]
    frame.attrs["grid"] = {"n": n, "dt": dt, "dp": dp, "tmin": tmin, "pmin": pmin, "nt": nt, "np": np_}
    return frame
