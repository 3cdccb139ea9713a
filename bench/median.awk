# SPDX-License-Identifier: GPL-3.0-or-later
# median(list): the median of the numbers in a space-separated list, 0 for
# none.  Put before the program of bench/window.sh and bench/compare.sh.
function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n == 0 ? 0 : (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2)
}
