// The floor of quorvel serve: the least an evhttp server does to answer,
// with the workers and listening sockets quorvel has (a thread and an
// SO_REUSEPORT socket per core) and the same headers, every request with
// the fixed bytes of FILE (what /api/estimate answers for one request).
// Prints its URL, as quorvel serve does, and serves until killed.
// Usage: serve_floor FILE PORT
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/listener.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char body[1 << 16];
static size_t bodySize;

static void Answer(struct evhttp_request* request, void* unused) {
  (void)unused;
  struct evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Quorvel-Exit-Status", "0");
  evhttp_add_header(headers, "Content-Type", "application/json");
  evhttp_add_header(headers, "Content-Security-Policy",
                    "default-src 'self'; img-src 'self' blob:; object-src "
                    "'none'; base-uri 'none'; form-action 'self'; "
                    "frame-ancestors 'none'");
  evhttp_add_header(headers, "X-Content-Type-Options", "nosniff");
  evhttp_add_header(headers, "X-Frame-Options", "DENY");
  evhttp_add_header(headers, "Referrer-Policy", "no-referrer");
  evhttp_add_header(headers, "Cache-Control", "no-store");
  struct evbuffer* buffer = evbuffer_new();
  evbuffer_add(buffer, body, bodySize);
  evhttp_send_reply(request, 200, "OK", buffer);
  evbuffer_free(buffer);
}

static void* Run(void* base) {
  event_base_dispatch(base);
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: serve_floor FILE PORT\n");
    return 2;
  }
  FILE* file = fopen(argv[1], "rb");
  if (file == NULL) return 2;
  bodySize = fread(body, 1, sizeof body, file);
  fclose(file);
  cpu_set_t cores;
  int workers = 1;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    workers = CPU_COUNT(&cores);
  }
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons((unsigned short)atoi(argv[2]));
  pthread_t threads[64];
  for (int i = 0; i < workers && i < 64; ++i) {
    struct event_base* base = event_base_new();
    struct evhttp* http = evhttp_new(base);
    struct evconnlistener* listener = evconnlistener_new_bind(
        base, NULL, NULL,
        LEV_OPT_REUSEABLE | LEV_OPT_REUSEABLE_PORT | LEV_OPT_CLOSE_ON_FREE |
            LEV_OPT_CLOSE_ON_EXEC,
        128, (struct sockaddr*)&address, sizeof address);
    if (listener == NULL) {
      perror("serve_floor: bind");
      return 2;
    }
    if (address.sin_port == 0) {
      socklen_t length = sizeof address;
      getsockname(evconnlistener_get_fd(listener), (struct sockaddr*)&address,
                  &length);
    }
    evhttp_bind_listener(http, listener);
    evhttp_set_gencb(http, Answer, NULL);
    pthread_create(&threads[i], NULL, Run, base);
  }
  printf("http://127.0.0.1:%d/\n", ntohs(address.sin_port));
  fflush(stdout);
  pthread_join(threads[0], NULL);
  return 0;
}
