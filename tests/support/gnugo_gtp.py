"""GNU Go over GTP, for the scripts that make the tests' games and positions."""
import subprocess

GNUGO = '/usr/games/gnugo'


class Gtp:
    """One GNU Go process in GTP mode, started with the given command-line options."""

    def __init__(self, options):
        self.process = subprocess.Popen([GNUGO, '--mode', 'gtp'] + options,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, command):
        """The reply to command without its '=', its lines joined by line ends; raises on an
        error reply or when GNU Go ends."""
        self.process.stdin.write(command + '\n')
        self.process.stdin.flush()
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError('GNU Go ended during ' + command)
            if line.strip() == '' and lines:
                break
            if line.strip():
                lines.append(line.rstrip('\n'))
        reply = '\n'.join(lines)
        if not reply.startswith('='):
            raise RuntimeError(command + ': ' + reply)
        return reply[1:].strip()

    def close(self):
        self.send('quit')
        self.process.wait()
