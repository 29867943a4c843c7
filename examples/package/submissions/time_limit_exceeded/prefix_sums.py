# Sums every prefix again from the start: fine for the small group, far too slow for n = 20000.
import sys

n, *a = map(int, sys.stdin.read().split())
total = 0
for i in range(n):
    total = 0
    for j in range(i + 1):
        total += a[j]
print(total)
