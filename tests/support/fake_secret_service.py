#!/usr/bin/python3
"""A stand-in for the desktop's Secret Service (org.freedesktop.secrets) on
the session bus, for the credential store's tests: one default collection,
plain sessions, items kept in memory.

While the file named by the first argument exists, the collection is locked:
searches report items as locked, and unlocking or creating an item answers
with a prompt that never completes (nobody answers it).

Prints "ready" once the name is owned."""

import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.secrets"
SERVICE_PATH = "/org/freedesktop/secrets"
COLLECTION_PATH = SERVICE_PATH + "/collection/login"
PROPS = "org.freedesktop.DBus.Properties"
SERVICE_IFACE = "org.freedesktop.Secret.Service"
COLLECTION_IFACE = "org.freedesktop.Secret.Collection"
ITEM_IFACE = "org.freedesktop.Secret.Item"
SESSION_IFACE = "org.freedesktop.Secret.Session"
PROMPT_IFACE = "org.freedesktop.Secret.Prompt"

LOCK_FILE = sys.argv[1] if len(sys.argv) > 1 else ""


def locked():
    return bool(LOCK_FILE) and os.path.exists(LOCK_FILE)


class NotSupported(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.NotSupported"


class NoSuchObject(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.Secret.Error.NoSuchObject"


class Properties(dbus.service.Object):
    """Objects that answer org.freedesktop.DBus.Properties for one interface."""

    interface = ""

    def props(self):
        return {}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props() if interface in ("", self.interface) else {}

    @dbus.service.method(PROPS, in_signature="ssv", out_signature="")
    def Set(self, interface, name, value):
        pass


class Session(dbus.service.Object):
    @dbus.service.method(SESSION_IFACE, in_signature="", out_signature="")
    def Close(self):
        self.remove_from_connection()


class Prompt(dbus.service.Object):
    """A prompt nobody answers: it completes only when the client dismisses it,
    or, with FAKE_SECRETS_DEAF_PROMPTS set, never."""

    @dbus.service.method(PROMPT_IFACE, in_signature="s", out_signature="")
    def Prompt(self, window_id):
        pass

    @dbus.service.method(PROMPT_IFACE, in_signature="", out_signature="")
    def Dismiss(self):
        if not os.environ.get("FAKE_SECRETS_DEAF_PROMPTS"):
            self.Completed(True, dbus.String("", variant_level=1))

    @dbus.service.signal(PROMPT_IFACE, signature="bv")
    def Completed(self, dismissed, result):
        pass


class Item(Properties):
    interface = ITEM_IFACE

    def __init__(self, store, path, label, attributes, secret, content_type):
        super().__init__(store.bus, path)
        self.store = store
        self.path = path
        self.label = label
        self.attributes = dict(attributes)
        self.secret = bytes(secret)
        self.content_type = content_type

    def props(self):
        return {
            "Locked": dbus.Boolean(locked()),
            "Attributes": dbus.Dictionary(self.attributes, signature="ss"),
            "Label": dbus.String(self.label),
            "Created": dbus.UInt64(0),
            "Modified": dbus.UInt64(0),
        }

    def secret_struct(self, session):
        return dbus.Struct((dbus.ObjectPath(session), dbus.ByteArray(b""), dbus.ByteArray(self.secret),
                            dbus.String(self.content_type)), signature="oayays")

    @dbus.service.method(ITEM_IFACE, in_signature="", out_signature="o")
    def Delete(self):
        self.store.remove(self)
        return dbus.ObjectPath("/")

    @dbus.service.method(ITEM_IFACE, in_signature="o", out_signature="(oayays)")
    def GetSecret(self, session):
        return self.secret_struct(session)

    @dbus.service.method(ITEM_IFACE, in_signature="(oayays)", out_signature="")
    def SetSecret(self, secret):
        self.secret = bytes(secret[2])


class Collection(Properties):
    interface = COLLECTION_IFACE

    def __init__(self, store, path):
        super().__init__(store.bus, path)
        self.store = store

    def props(self):
        return {
            "Items": dbus.Array([dbus.ObjectPath(i.path) for i in self.store.items], signature="o"),
            "Label": dbus.String("Login"),
            "Locked": dbus.Boolean(locked()),
            "Created": dbus.UInt64(0),
            "Modified": dbus.UInt64(0),
        }

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        return dbus.Array([i.path for i in self.store.matching(attributes)], signature="o")

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{sv}(oayays)b", out_signature="oo")
    def CreateItem(self, properties, secret, replace):
        if locked():
            return dbus.ObjectPath("/"), dbus.ObjectPath(self.store.new_prompt())
        attributes = properties.get(ITEM_IFACE + ".Attributes", {})
        label = properties.get(ITEM_IFACE + ".Label", "")
        if replace:
            for item in list(self.store.matching(attributes)):
                if item.attributes == dict(attributes):
                    item.secret = bytes(secret[2])
                    item.label = label
                    return dbus.ObjectPath(item.path), dbus.ObjectPath("/")
        item = self.store.add(label, attributes, secret[2], secret[3])
        return dbus.ObjectPath(item.path), dbus.ObjectPath("/")

    @dbus.service.method(COLLECTION_IFACE, in_signature="", out_signature="o")
    def Delete(self):
        return dbus.ObjectPath("/")


class Service(Properties):
    interface = SERVICE_IFACE

    def __init__(self, bus):
        self.bus = bus
        super().__init__(bus, SERVICE_PATH)
        self.items = []
        self.counter = 0
        # Clients may name the default collection by its alias path too.
        self.collections = [Collection(self, COLLECTION_PATH), Collection(self, SERVICE_PATH + "/aliases/default")]

    def props(self):
        return {"Collections": dbus.Array([dbus.ObjectPath(COLLECTION_PATH)], signature="o")}

    def next_path(self, prefix):
        self.counter += 1
        return "%s/%d" % (prefix, self.counter)

    def new_prompt(self):
        path = self.next_path(SERVICE_PATH + "/prompt/p")
        Prompt(self.bus, path)
        return path

    def add(self, label, attributes, secret, content_type):
        item = Item(self, self.next_path(COLLECTION_PATH + "/i"), label, attributes, secret, content_type)
        self.items.append(item)
        return item

    def remove(self, item):
        self.items.remove(item)
        item.remove_from_connection()

    def matching(self, attributes):
        wanted = dict(attributes)
        return [i for i in self.items if all(i.attributes.get(k) == v for k, v in wanted.items())]

    def item(self, path):
        for i in self.items:
            if i.path == path:
                return i
        raise NoSuchObject(path)

    @dbus.service.method(SERVICE_IFACE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, value):
        if algorithm != "plain":
            raise NotSupported("only plain sessions")
        path = self.next_path(SERVICE_PATH + "/session/s")
        Session(self.bus, path)
        return dbus.String("", variant_level=1), dbus.ObjectPath(path)

    @dbus.service.method(SERVICE_IFACE, in_signature="a{ss}", out_signature="aoao")
    def SearchItems(self, attributes):
        found = [dbus.ObjectPath(i.path) for i in self.matching(attributes)]
        if locked():
            return dbus.Array([], signature="o"), dbus.Array(found, signature="o")
        return dbus.Array(found, signature="o"), dbus.Array([], signature="o")

    @dbus.service.method(SERVICE_IFACE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        if locked():
            return dbus.Array([], signature="o"), dbus.ObjectPath(self.new_prompt())
        return dbus.Array(objects, signature="o"), dbus.ObjectPath("/")

    @dbus.service.method(SERVICE_IFACE, in_signature="ao", out_signature="aoo")
    def Lock(self, objects):
        return dbus.Array([], signature="o"), dbus.ObjectPath("/")

    @dbus.service.method(SERVICE_IFACE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        out = {}
        for path in items:
            out[dbus.ObjectPath(path)] = self.item(path).secret_struct(session)
        return dbus.Dictionary(out, signature="o(oayays)")

    @dbus.service.method(SERVICE_IFACE, in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        return dbus.ObjectPath(COLLECTION_PATH if name == "default" else "/")

    @dbus.service.method(SERVICE_IFACE, in_signature="so", out_signature="")
    def SetAlias(self, name, collection):
        pass

    @dbus.service.method(SERVICE_IFACE, in_signature="a{sv}s", out_signature="oo")
    def CreateCollection(self, properties, alias):
        return dbus.ObjectPath(COLLECTION_PATH), dbus.ObjectPath("/")


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    service = Service(bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
