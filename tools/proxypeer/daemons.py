"""Real proxies from Debian, each started on a loopback port of its own with a
configuration file of its own under the work directory, and stopped by pid:

  dante       danted: SOCKS4 and SOCKS5 without authentication (its
              user/password method checks system accounts)
  microsocks  SOCKS5 with user and password (-u/-P)
  tinyproxy   HTTP CONNECT with Basic credentials, only to the allowed port

Every daemon runs under timeout(1) in a process group of its own, so that it
ends by itself after the lifetime even if this process is killed; stop()
signals the whole group (danted forks workers). The files of a daemon that
ran until it was stopped are removed then; those of one that ended early
stay for a look.
"""

import os
import shutil
import signal
import socket
import subprocess
import time


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def dante_config(workdir, port, allowed_port):
    users = "user.privileged: root\nuser.unprivileged: nobody\n" if os.geteuid() == 0 else ""
    return """logoutput: %(dir)s/danted.log
internal: 127.0.0.1 port = %(port)d
external: 127.0.0.1
clientmethod: none
socksmethod: none
%(users)sclient pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
}
socks pass {
  from: 127.0.0.0/8 to: 127.0.0.1/32 port = %(allowed)d
  command: connect
  protocol: tcp
}
socks block {
  from: 0.0.0.0/0 to: 0.0.0.0/0
}
""" % {"dir": workdir, "port": port, "users": users, "allowed": allowed_port}


def tinyproxy_config(workdir, port, allowed_port, user, password):
    auth = "BasicAuth %s %s\n" % (user, password) if user else ""
    return """Port %(port)d
Listen 127.0.0.1
Timeout 30
MaxClients 16
Allow 127.0.0.1
ConnectPort %(allowed)d
%(auth)sLogFile "%(dir)s/tinyproxy.log"
LogLevel Info
""" % {"port": port, "allowed": allowed_port, "auth": auth, "dir": workdir}


class Daemon:
    def __init__(self, kind, allowed_port, user, password, workroot, lifetime):
        self.kind = kind
        self.port = free_port()
        self.workdir = os.path.join(workroot, "%s-%d" % (kind, self.port))
        os.makedirs(self.workdir, exist_ok=True)
        if kind == "dante":
            conf = os.path.join(self.workdir, "danted.conf")
            with open(conf, "w") as f:
                f.write(dante_config(self.workdir, self.port, allowed_port))
            command = ["/usr/sbin/danted", "-f", conf, "-N", "1"]
        elif kind == "microsocks":
            command = ["/usr/bin/microsocks", "-i", "127.0.0.1", "-p", str(self.port)]
            if user:
                command += ["-u", user, "-P", password]
        elif kind == "tinyproxy":
            conf = os.path.join(self.workdir, "tinyproxy.conf")
            with open(conf, "w") as f:
                f.write(tinyproxy_config(self.workdir, self.port, allowed_port, user, password))
            command = ["/usr/bin/tinyproxy", "-d", "-c", conf]
        else:
            raise ValueError("unknown proxy %r" % kind)
        log = open(os.path.join(self.workdir, "output.log"), "wb")
        self.process = subprocess.Popen(["timeout", "-k", "5", str(int(lifetime)), *command],
                                        stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        log.close()
        if not self._wait_listening(10.0):
            self.stop()
            raise ValueError("%s did not listen on port %d (see %s)" % (kind, self.port, self.workdir))

    def _wait_listening(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                time.sleep(0.05)
        return False

    def stop(self):
        if self.process.poll() is not None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(3)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait(3)
        shutil.rmtree(self.workdir, ignore_errors=True)
