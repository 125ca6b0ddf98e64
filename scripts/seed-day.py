#!/usr/bin/env python3
"""Puts a few goods, a warehouse, a supplier and two customers into a data file made by
mkdatafile, for the keyboard run of scripts/keyboard-day.sh.

    seed-day.py <data file> [database password]

The password defaults to the build's default first database password."""
import ctypes
import sys

SQL = """
INSERT INTO 库房资料(编号, 名称) VALUES ('01', '主库');
INSERT INTO 供货单位(编号, 名称, 发生金额) VALUES ('1', '供应商甲', 0);
INSERT INTO 分销客户(编号, 名称, 发生金额) VALUES ('1', '甲商店', 0);
INSERT INTO 分销客户(编号, 名称, 发生金额) VALUES ('2', '零售客户', 0);
INSERT INTO Prod_Dept(编号, 名称) VALUES ('1', '药品');
INSERT INTO Prod_Type(编号, Dept_No, 名称) VALUES ('1', '1', '抗生素');
INSERT INTO 货品名录(编号, 名称, 拼音码, 规格, 产地, 整量单位, 散量单位, 整散比, 进价, 售价, 售价2, 零售价, 批文, 生产企业)
  VALUES ('1101', '阿莫西林胶囊', 'amxljn', '0.25g×24粒', '本地', '盒', '粒', 24, 0.5, 0.7, 0.7, 0.8, '国药准字H1', '甲药厂');
INSERT INTO 货品名录(编号, 名称, 拼音码, 规格, 产地, 整量单位, 散量单位, 整散比, 进价, 售价, 售价2, 零售价, 批文, 生产企业)
  VALUES ('1201', '医用棉签', 'yymq', '10支', '本地', '包', '包', 1, 2, 3, 3, 3.5, '', '乙厂');
"""


def main():
    path = sys.argv[1]
    key = (sys.argv[2] if len(sys.argv) > 2 else "cLqTx-2006@Key").encode()
    lib = ctypes.CDLL("libsqlcipher.so.0")
    db = ctypes.c_void_p()
    if lib.sqlite3_open(path.encode(), ctypes.byref(db)) != 0:
        sys.exit("cannot open " + path)
    lib.sqlite3_key(db, key, len(key))
    err = ctypes.c_char_p()
    if lib.sqlite3_exec(db, SQL.encode(), None, None, ctypes.byref(err)) != 0:
        sys.exit("seed failed: " + (err.value or b"").decode())
    lib.sqlite3_close(db)


if __name__ == "__main__":
    main()
