"""Game commands of the test server: one small handler per command, found by name.

A form posted to a path ending in ".action" names its command in the field `m`; commands sent as
`m` = "show" are told apart by their `showId`. A handler receives a Context and returns either a
dict or list (sent as JSON) or a Reply. Add a command with:

    @command("login")
    def login(ctx):
        return {"pid": 1}

    @command("show", 10003)
    def work(ctx):
        ...
"""

import threading

_registry = {}


def key_of(m, show_id=None):
    return f"show/{show_id}" if m == "show" and show_id is not None else m


def command(m, show_id=None):
    """Registers the decorated function as the handler of a command."""

    def register(handler):
        _registry[key_of(m, None if show_id is None else str(show_id))] = handler
        return handler

    return register


def find(fields):
    """The handler for a request's first `m` (and `showId`), or None."""
    m = fields.get("m")
    if m is None:
        return None
    return _registry.get(key_of(m, fields.get("showId")))


class Context:
    """What a handler sees: the request and the server-wide game state (guarded by `lock`)."""

    state = {}
    lock = threading.Lock()

    def __init__(self, method, path, fields, field_list):
        self.method = method
        self.path = path
        self.fields = fields  # first value of each name
        self.field_list = field_list  # every (name, value) in order


@command("echo")
def echo(ctx):
    """Diagnostic command: answers with the fields it received."""
    return {"m": "echo", "fields": ctx.field_list}
