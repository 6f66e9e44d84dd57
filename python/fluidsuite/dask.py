"""Big sweeps on a dask.distributed cluster: points evaluated partition by
partition on the workers, each partition with a fluid of its own.

    >>> from dask.distributed import Client
    >>> import dask.dataframe as dd, fluidsuite.dask
    >>> client = Client("tcp://scheduler:8786")
    >>> points = dd.from_pandas(pd.DataFrame({"p_bar": p, "t_kelvin": t, "x": x}), npartitions=64)
    >>> fluidsuite.dask.evaluate(5, points).compute()

The coordinates must be the caller's own arrays: a coordinate made by dask
itself (dask.array.linspace, say) differs from numpy's in the last digits, and
so do the results. A partition starts with a fresh fluid: the results are
those of the serial evaluation but for code 4, which says that it resets
X(CO2) once per partition instead of once.
"""

import warnings

import dask.array as da
import dask.dataframe as dd
import numpy as np
import pandas as pd

import fluidsuite


def _evaluate_partition(part, code, setup, has_x):
    with warnings.catch_warnings():  # the workers' warnings reach no one
        warnings.simplefilter("ignore", fluidsuite.FluidWarning)
        fluid = fluidsuite.Fluid(code, **setup)
        x = part["x"].to_numpy() if has_x else None
        frame = fluid.evaluate(part["p_bar"].to_numpy(), part["t_kelvin"].to_numpy(), x)
    frame.index = part.index
    return frame


def _meta(code, setup, has_x):
    empty = pd.DataFrame({"p_bar": np.empty(0), "t_kelvin": np.empty(0), "x": np.empty(0)})
    return _evaluate_partition(empty, code, setup, has_x)


def evaluate(code, points, **setup):
    """The results of fluidsuite.Fluid(code, **setup).evaluate at every point
    of `points`, a dask DataFrame with columns p_bar, t_kelvin and (for a code
    with a composition variable) x, or a dask array of rows (p, t[, x]): a
    dask DataFrame of evaluate's columns, one row per point."""
    if isinstance(points, da.Array):
        if points.ndim != 2 or points.shape[1] not in (2, 3):
            raise ValueError("a dask array of rows (p_bar, t_kelvin[, x])")
        points = dd.from_dask_array(points, columns=["p_bar", "t_kelvin", "x"][: points.shape[1]])
    has_x = "x" in points.columns
    return points.map_partitions(_evaluate_partition, code, setup, has_x, meta=_meta(code, setup, has_x))
