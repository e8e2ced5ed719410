/* Runs a command as its child and writes "STATUS SECONDS PEAK_KIB CPU_SECONDS"
 * to the file descriptor named by its first argument: the raw wait status, the
 * wall time, the child's peak resident set and its processor time, user and
 * system (its reaped helpers included in both). A child
 * counts the pages of the process that forked it, so a Python parent waiting
 * for a command itself would report its own memory; forked from this small
 * process, the floor stays near a megabyte. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s FD COMMAND [ARGUMENT...]\n", argv[0]);
    return 64;
  }
  int report = atoi(argv[1]);
  double start = Seconds();
  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 71;
  }
  if (child == 0) {
    close(report);
    execvp(argv[2], argv + 2);
    fprintf(stderr, "cannot run %s: %s\n", argv[2], strerror(errno));
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      perror("wait4");
      return 71;
    }
  }
  const double cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
                     (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
  dprintf(report, "%d %.6f %ld %.6f\n", status, Seconds() - start, usage.ru_maxrss, cpu);
  return 0;
}
